#include "windows/wide_text.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

struct text_pair {
  const char* name;
  std::string utf8;
  std::wstring utf16;
};

// Both directions over texts that need one, two, three and four UTF-8 bytes per character.
TEST(WindowsWideText, ConvertsBothWays) {
  const text_pair cases[] = {
      {"empty", "", L""},
      {"ascii with a path", "C:/Users/ann/AppData", L"C:/Users/ann/AppData"},
      {"two-byte letters", "Gr\xC3\xBC\xC3\x9F" "e", L"Gr\u00FC\u00DFe"},
      {"three-byte sign", "\xE2\x82\xAC 5", L"\u20AC 5"},
      {"a surrogate pair", "\xF0\x9F\x98\x80!", L"\xD83D\xDE00!"},
      {"an embedded zero", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const text_pair& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_wide(c.utf8), c.utf16);
    EXPECT_EQ(to_utf8(c.utf16), c.utf8);
  }
}

TEST(WindowsWideText, InvalidSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(to_wide("a\xFF" "b"), L"a\uFFFDb");
  EXPECT_EQ(to_utf8(std::wstring(L"a") + wchar_t(0xD800) + L"b"), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace zt
