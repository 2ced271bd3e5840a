#include "windows/windows_error_text.h"

#include <windows.h>

#include "windows/wide_text.h"

namespace zt {

std::string windows_error_text(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return {};
  const std::wstring text(buffer, length);
  LocalFree(buffer);
  return to_utf8(text);
}

std::string windows_error_suffix(std::uint32_t code) {
  return std::to_string(code) + "   - " + windows_error_text(code);
}

}  // namespace zt
