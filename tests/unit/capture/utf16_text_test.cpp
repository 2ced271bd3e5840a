#include <gtest/gtest.h>

#include <string>

#include "capture/utf16_text.h"

namespace zt {
namespace {

// Each ill-formed part becomes one U+FFFD: the longest start of a valid sequence counts as one
// part, any other byte as a part of its own.
TEST(Utf16Text, ConvertsUtf8AndReplacesEachIllFormedPart) {
  struct conversion {
    const char* utf8;
    std::u16string utf16;
  };
  const conversion cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"caf\xc3\xa9 \xe2\x82\xac", u"caf\u00e9 \u20ac"},
      {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
      {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
      {"a\x80z", u"a\ufffdz"},                          // a stray continuation byte
      {"\xe2\x82z", u"\ufffdz"},                        // a sequence cut short
      {"\xf0\x9f\x98", u"\ufffd"},                      // cut short at the end
      {"\xc0\xaf", u"\ufffd\ufffd"},                    // an overlong form
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},          // an encoded surrogate
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // beyond U+10FFFF
      {"\xf5\xff", u"\ufffd\ufffd"},                    // bytes that never occur
  };
  for (const conversion& c : cases) EXPECT_EQ(utf16_from_utf8(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf16Text, ConvertsUtf16AndReplacesUnpairedSurrogates) {
  struct conversion {
    std::u16string utf16;
    const char* utf8;
  };
  const conversion cases[] = {
      {u"", ""},
      {u"caf\u00e9 \u20ac", "caf\xc3\xa9 \xe2\x82\xac"},
      {u"\U0001F600!", "\xf0\x9f\x98\x80!"},
      {std::u16string(1, u'\xd83d') + u"x", "\xef\xbf\xbdx"},   // a high surrogate alone
      {u"x" + std::u16string(1, u'\xde00'), "x\xef\xbf\xbd"},   // a low surrogate alone
      {std::u16string(1, u'\xd83d'), "\xef\xbf\xbd"},           // a high surrogate at the end
  };
  for (const conversion& c : cases) EXPECT_EQ(utf8_from_utf16(c.utf16), c.utf8);
}

}  // namespace
}  // namespace zt
