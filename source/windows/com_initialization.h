#pragma once
// The calling thread in a single-threaded COM apartment while the object lives.

#include <objbase.h>

namespace zt {

class com_initialization {
 public:
  explicit com_initialization(DWORD model = COINIT_APARTMENTTHREADED) : result_(CoInitializeEx(nullptr, model)) {}
  ~com_initialization() {
    // Only a successful join (S_OK or S_FALSE) is balanced.
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  com_initialization(const com_initialization&) = delete;
  com_initialization& operator=(const com_initialization&) = delete;

  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
};

}  // namespace zt
