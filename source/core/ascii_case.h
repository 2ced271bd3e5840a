#pragma once
// Case-insensitive handling of names that are ASCII by definition (executable names, schemes,
// header and form field names). Bytes outside ASCII, such as UTF-8 sequences, stay as they are.

#include <string>
#include <string_view>

namespace zt {

// `text` with the ASCII letters in lower case; other bytes unchanged.
std::string ascii_lower(std::string text);

// Whether `a` and `b` differ at most in the case of ASCII letters.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace zt
