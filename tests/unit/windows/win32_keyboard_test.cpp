#include "windows/win32_keyboard.h"

#include <gtest/gtest.h>

#include "capture/input_injection.h"
#include "support/eventually.h"
#include "unit/windows/test_browser_window.h"

namespace zt {
namespace {

constexpr std::int16_t shift = 0x100;

// The test desktop's layout is US English (the X server's default).
TEST(Win32Keyboard, ScansCharactersToTheirKeysUnderTheLayoutInFront) {
  const struct {
    char16_t character;
    std::int16_t scan;
  } cases[] = {
      {u'a', 'A'},
      {u'A', 'A' | shift},
      {u'7', '7'},
      {u'&', '7' | shift},
      {u'/', VK_OEM_2},
      {u'?', VK_OEM_2 | shift},
      {u':', VK_OEM_1 | shift},
      {u'é', -1},
  };
  testing::test_browser_window window(L"Edit", "");
  ASSERT_TRUE(window.in_front());
  win32_keyboard keys;
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.character));
    EXPECT_EQ(keys.key_scan(test.character), test.scan);
  }
}

TEST(Win32Keyboard, TypedTextArrivesInTheFocusedControl) {
  const std::string address = "Https://Example.COM/Path?Q=1&r=x";
  testing::test_browser_window window(L"Edit", "");
  ASSERT_TRUE(window.in_front());
  win32_keyboard keys;

  keys.send(typing_events(keys, address));

  EXPECT_TRUE(testing::eventually([&] { return window.control_text() == address; })) << window.control_text();
}

}  // namespace
}  // namespace zt
