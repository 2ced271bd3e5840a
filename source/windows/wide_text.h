#pragma once
// Text crosses the platform seams as UTF-8; Win32's wide functions take UTF-16. These convert
// at the call. A sequence that is not valid in its encoding becomes U+FFFD rather than failing,
// so a window title with a lone surrogate still reads.

#include <string>

namespace zt {

std::wstring to_wide(const std::string& utf8);
std::string to_utf8(const std::wstring& utf16);

}  // namespace zt
