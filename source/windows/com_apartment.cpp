#include "windows/com_apartment.h"

#include <objbase.h>

namespace zt {
namespace {

class thread_apartment {
 public:
  thread_apartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~thread_apartment() {
    // Only a successful join (S_OK or S_FALSE) is balanced.
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  thread_apartment(const thread_apartment&) = delete;
  thread_apartment& operator=(const thread_apartment&) = delete;

  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
};

}  // namespace

com_apartment_entry enter_com_apartment() {
  thread_local bool joined = false;
  const bool first = !joined;
  joined = true;
  thread_local const thread_apartment apartment;
  return {apartment.result(), first};
}

}  // namespace zt
