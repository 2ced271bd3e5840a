/*
 * Checks that lowering and case-insensitive comparison fold only ASCII letters. Multi-byte UTF-8
 * letters and punctuation are left as they are.
 */
#include "core/ascii_case.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(AsciiCase, LowerCasingTouchesAsciiLettersOnly) {
  EXPECT_EQ(ascii_lower("Firefox-ÄÖ 12.EXE"), "firefox-ÄÖ 12.exe");
}

TEST(AsciiCase, NamesAreEqualWhenOnlyTheCaseOfAsciiLettersDiffers) {
  struct comparison {
    const char* a;
    const char* b;
    bool equal;
  };
  // "[" and "{" differ by the same 0x20 bit that separates upper-case and lower-case ASCII
  // letters. The pair therefore shows that folding is applied to letters only, not to any byte
  // with that bit.
  for (const comparison& c : {comparison{"Authorization", "authorization", true},
                              comparison{"PROXY-Authorization", "proxy-authorization", true},
                              comparison{"data_key", "data_keys", false},
                              comparison{"data_key", "data-key", false},
                              comparison{"", "", true},
                              // Only ASCII folds: "Ä" and "ä" are other UTF-8 bytes.
                              comparison{"Äpfel", "äpfel", false},
                              comparison{"[", "{", false}}) {
    EXPECT_EQ(equal_ignoring_ascii_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace zt
