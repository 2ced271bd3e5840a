#include "windows/windows_registry.h"

#include <algorithm>
#include <vector>

#include "core/debug_log.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

class registry_key {
 public:
  registry_key(HKEY root, const std::wstring& path, REGSAM access) {
    if (RegOpenKeyExW(root, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~registry_key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  registry_key(const registry_key&) = delete;
  registry_key& operator=(const registry_key&) = delete;

  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

registry_text unreadable() { return {registry_text::state::unreadable, {}}; }

}  // namespace

registry_text read_registry_text(HKEY root, const std::wstring& key_path, const std::wstring& value_name,
                                 std::size_t longest, REGSAM view) {
  const registry_key key(root, key_path, KEY_QUERY_VALUE | view);
  if (key.get() == nullptr) return {};
  DWORD type = REG_NONE;
  // Room for the longest text, its terminating zero and one character more, which tells a
  // text of exactly `longest` characters from a longer one.
  std::vector<wchar_t> buffer(longest + 2, L'\0');
  DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  const LSTATUS status =
      RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
  if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return unreadable();
  if (type != REG_SZ) {
    write_debug_log("[registry] " + to_utf8(key_path) + "\\" + to_utf8(value_name) + " is not a text value (type " +
                        std::to_string(type) + ")",
                    log_level::errors);
    return unreadable();
  }
  if (status == ERROR_MORE_DATA) return unreadable();
  // The stored text need not end with a zero, or may end with several.
  std::wstring text(buffer.data(), bytes / sizeof(wchar_t));
  text.erase(std::min(text.find(L'\0'), text.size()));
  if (text.size() > longest) return unreadable();
  return {registry_text::state::present, to_utf8(text)};
}

}  // namespace zt
