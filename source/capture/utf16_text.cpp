/*
 * Converts text between UTF-8 and UTF-16 by decoding each input sequence to one code point and
 * encoding it again, so malformed input never stops a conversion and each invalid piece becomes
 * one U+FFFD. The UTF-8 decoder checks each lead byte with read_lead, which also bounds the second
 * byte.
 */
#include "capture/utf16_text.h"

namespace zt {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

// Code points below U+10000 take one unit, larger ones a surrogate pair: U+1F600 minus 0x10000 is
// 0xF600, whose top ten bits 0x3D give D83D and low ten bits 0x200 give DE00.
void append_utf16(std::u16string& out, char32_t code_point) {
  if (code_point < 0x10000) {
    out.push_back(static_cast<char16_t>(code_point));
    return;
  }
  code_point -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
}

// Emits one to four bytes by range; U+20AC falls in the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// What a lead byte promises: the sequence's length, the bits it carries, and the range its
// second byte must fall in (narrower after E0, ED, F0 and F4, which rules out overlong forms,
// surrogates and code points beyond U+10FFFF). Length 0: the byte never starts a sequence.
struct lead_byte {
  std::size_t length = 0;
  char32_t bits = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
};

// C0, C1, F5 to FF and the continuation bytes 80 to BF all get the default with length 0.
lead_byte read_lead(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, static_cast<char32_t>(byte & 0x1F)};
  if (byte >= 0xE0 && byte <= 0xEF) {
    return {3, static_cast<char32_t>(byte & 0x0F), static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
            static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF)};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    return {4, static_cast<char32_t>(byte & 0x07), static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
            static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF)};
  }
  return {};
}

}  // namespace

std::u16string utf16_from_utf8(const std::string& text) {
  std::u16string converted;
  // Enough in every case: no sequence yields more UTF-16 units than it has bytes.
  converted.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      converted.push_back(byte);
      ++at;
      continue;
    }
    const lead_byte lead = read_lead(byte);
    char32_t code_point = lead.bits;
    std::size_t taken = 1;
    // The longest valid start of a sequence is replaced as one part.
    while (taken < lead.length && at + taken < text.size()) {
      const auto next = static_cast<unsigned char>(text[at + taken]);
      // Only the second byte has the narrowed range; later bytes need only be continuation bytes.
      const unsigned char low = taken == 1 ? lead.second_low : 0x80;
      const unsigned char high = taken == 1 ? lead.second_high : 0xBF;
      if (next < low || next > high) break;
      code_point = (code_point << 6) | (next & 0x3F);
      ++taken;
    }
    // A sequence cut short by a wrong byte or by the end of the text yields one U+FFFD and resumes
    // at the failing byte: E2 82 41 gives U+FFFD then A, and ED A0 80 gives three U+FFFD, as A0 is
    // outside ED's range and is then read alone. A length-0 lead byte also lands here with taken
    // 1.
    append_utf16(converted, taken == lead.length ? code_point : replacement_character);
    at += taken;
  }
  return converted;
}

std::string utf8_from_utf16(const std::u16string& text) {
  std::string converted;
  converted.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A high surrogate joins the next unit only if that is a low surrogate: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and both units are consumed.
    if (high && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
      append_utf8(converted, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00));
      ++at;
    } else {
      append_utf8(converted, high || low ? replacement_character : unit);
    }
  }
  return converted;
}

}  // namespace zt
