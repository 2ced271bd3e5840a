#include "windows/wide_text.h"

#include <windows.h>

#include <climits>

namespace zt {
namespace {

// Win32 lengths are ints; longer texts are not converted rather than cut silently.
bool fits_in_int(std::size_t length) { return length <= static_cast<std::size_t>(INT_MAX); }

}  // namespace

std::wstring to_wide(const std::string& utf8) {
  if (utf8.empty() || !fits_in_int(utf8.size())) return {};
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

std::string to_utf8(const std::wstring& utf16) {
  if (utf16.empty() || !fits_in_int(utf16.size())) return {};
  const int length = static_cast<int>(utf16.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

}  // namespace zt
