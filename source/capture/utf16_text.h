#pragma once
// Conversions between the UTF-8 texts of the client and the UTF-16 texts of the platforms'
// windows, keyboards and accessibility interfaces.

#include <string>

namespace zt {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string utf16_from_utf8(const std::string& text);

// Unpaired surrogates become U+FFFD.
std::string utf8_from_utf16(const std::u16string& text);

}  // namespace zt
