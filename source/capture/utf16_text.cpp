#include "capture/utf16_text.h"

#include <unicode/unistr.h>

namespace zt {

std::u16string utf16_from_utf8(const std::string& text) {
  const icu::UnicodeString converted = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  return std::u16string(converted.getBuffer(), static_cast<std::size_t>(converted.length()));
}

std::string utf8_from_utf16(const std::u16string& text) {
  std::string converted;
  icu::UnicodeString(text.data(), static_cast<std::int32_t>(text.size())).toUTF8String(converted);
  return converted;
}

}  // namespace zt
