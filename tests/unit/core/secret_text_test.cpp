// How much of a secret the debug log may show.
#include "core/secret_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt {
namespace {

TEST(SecretForLog, ShowsAShortPrefixOfWholeCharacters) {
  struct secret_case {
    const char* name;
    std::string secret;
    std::string shown;
  };
  // Rule the cases show: at most four characters are shown, never more than half the text, counted
  // in whole UTF-8 characters, then an ellipsis. For example, "abc" shows one character and "k"
  // none; empty text gets no ellipsis.
  const std::vector<secret_case> cases = {
      {"empty stays empty", "", ""},
      {"one character hides all", "k", "\u2026"},
      {"shorter than the prefix keeps half hidden", "abc", "a\u2026"},
      {"exactly twice the prefix", "abcdefgh", "abcd\u2026"},
      {"long key", "3f9a0c7e5b2d4e6f8a1b", "3f9a\u2026"},
      {"multi-byte characters are never cut", "\u00e9t\u00e9\u20ac\U0001F511xyz", "\u00e9t\u00e9\u20ac\u2026"},
      {"short multi-byte text", "\u20ac\u20ac", "\u20ac\u2026"},
      {"spaces count as characters", "pass word", "pass\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(secret_for_log(c.secret), c.shown);
  }
}

}  // namespace
}  // namespace zt
