#pragma once
// Text crosses the seams as UTF-8; Win32's wide functions take and give UTF-16.

#include <string>

namespace zt {

std::wstring to_wide(const std::string& text);
std::string to_utf8(const std::wstring& text);

}  // namespace zt
