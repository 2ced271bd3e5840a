/*
 * Asks FormatMessageW for the system's text for an error code and lets it allocate the wide
 * buffer. It then converts exactly the returned length to UTF-8 and frees the buffer with
 * LocalFree.
 */
#include "windows/system_error_text.h"

#include "windows/wide_text.h"

namespace zt {

std::string system_error_text(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length > 0 ? to_utf8(std::wstring(buffer, length)) : std::string();
  LocalFree(buffer);
  return text;
}

}  // namespace zt
