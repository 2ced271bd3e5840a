/*
 * Checks the tray text helpers. The tooltip, balloon text and balloon title are converted from
 * UTF-8 to UTF-16 and cut to 127, 255 and 63 code units without splitting a surrogate pair.
 * tray_menu_items lists the fixed menu, with a log in or log out entry chosen by activation.
 */
#include "ui/tray_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt {
namespace {

const std::string grinning_face = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16
const std::u16string grinning_face_utf16 = u"\U0001F600";

TEST(TrayTexts, EachTextIsCutToItsFieldWithoutSplittingACharacter) {
  const struct {
    const char* name;
    std::u16string (*cut)(const std::string&);
    std::size_t limit;
  } fields[] = {
      {"tooltip", &tray_tooltip_text, 127},
      {"balloon text", &balloon_text, 255},
      {"balloon title", &balloon_title, 63},
  };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    const std::size_t limit = field.limit;
    // Longer input is cut to exactly the limit, and input of exactly the limit is kept whole.
    EXPECT_EQ(field.cut(std::string(limit + 40, 'a')), std::u16string(limit, u'a'));
    EXPECT_EQ(field.cut(std::string(limit, 'a')), std::u16string(limit, u'a'));
    // Two UTF-8 bytes, one UTF-16 unit: the limit counts units, not bytes.
    std::string accents;
    for (std::size_t i = 0; i < limit; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(field.cut(accents), std::u16string(limit, u'\u00E9'));
    // The pair would end one unit past the limit: it is left out rather than halved.
    EXPECT_EQ(field.cut(std::string(limit - 1, 'a') + grinning_face), std::u16string(limit - 1, u'a'));
    // With limit minus two letters, the emoji's two units end exactly at the limit, so it is kept
    // and the trailing b is cut.
    EXPECT_EQ(field.cut(std::string(limit - 2, 'a') + grinning_face + "b"),
              std::u16string(limit - 2, u'a') + grinning_face_utf16);
  }
}

TEST(TrayTexts, TheMenuOffersToLogInOrOutByActivation) {
  const struct {
    bool activated;
    const char* account_item;
  } cases[] = {{true, "Log Out"}, {false, "Log In"}};
  // Four entries in this order for both cases; only the third changes with activation, and
  // account_menu_item_text must give the same text.
  for (const auto& c : cases) {
    const std::vector<tray_menu_item> items = tray_menu_items(c.activated);
    ASSERT_EQ(items.size(), 4u);
    const std::vector<std::pair<int, std::string>> expected = {
        {40023, "Refresh Assistant"}, {40025, "Open Troubleshooting"}, {40026, c.account_item},
        {40002, "Quit Zentlow"}};
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].command, expected[i].first) << i;
      EXPECT_EQ(items[i].text, expected[i].second) << i;
    }
    EXPECT_EQ(account_menu_item_text(c.activated), c.account_item);
  }
}

}  // namespace
}  // namespace zt
