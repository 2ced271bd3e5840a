#pragma once
// A registry key of one test's own, below a name no other test process uses, removed with
// everything under it when the test ends.

#include <windows.h>

#include <string>

namespace zt::testing {

class scratch_registry_key {
 public:
  // Made below "Software" of `root`, seen through `view` (KEY_WOW64_32KEY, KEY_WOW64_64KEY or 0).
  explicit scratch_registry_key(HKEY root = HKEY_CURRENT_USER, REGSAM view = 0);
  ~scratch_registry_key();
  scratch_registry_key(const scratch_registry_key&) = delete;
  scratch_registry_key& operator=(const scratch_registry_key&) = delete;

  // The key's path below the root.
  const std::wstring& path() const { return path_; }

  void set_text(const std::wstring& name, const std::wstring& text);
  void set_number(const std::wstring& name, DWORD number);

 private:
  void set(const std::wstring& name, DWORD type, const void* data, DWORD size);

  HKEY root_;
  REGSAM view_;
  std::wstring path_;
  HKEY key_ = nullptr;
};

}  // namespace zt::testing
