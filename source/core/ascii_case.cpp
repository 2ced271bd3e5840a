/*
 * Lowers ASCII letters byte by byte with a fixed mapping rather than the locale, so bytes at 0x80
 * and above, UTF-8 sequences among them, pass through unchanged.
 */
#include "core/ascii_case.h"

#include <algorithm>

namespace zt {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ascii_lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), lower);
  return text;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace zt
