#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"
#include "windows/wide_text.h"
#include "windows/windows_desktop.h"
#include "windows/windows_ui.h"

namespace zt::testing {
namespace {

// GUID_CONSOLE_DISPLAY_STATE and a power setting that is not the display's.
constexpr GUID display_state = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID power_source = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

// The notification the system sends the Assistant window when a power setting changes.
struct power_setting_change {
  POWERBROADCAST_SETTING setting;
  BYTE rest_of_data[sizeof(DWORD) - 1];
};

class WindowsDisplayPower : public focus_test {
 protected:
  WindowsDisplayPower() {
    settings_.debug_log_level = log_level::errors | log_level::debug;
    reset_debug_log();
  }

  void report(const GUID& setting, DWORD value) {
    power_setting_change change{};
    change.setting.PowerSetting = setting;
    change.setting.DataLength = sizeof value;
    CopyMemory(change.setting.Data, &value, sizeof value);
    SendMessageW(ui_.assistant_window(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                        reinterpret_cast<LPARAM>(&change));
  }

  const std::string program_folder_ =
      temporary_directory() + "zentlow-power-test-" + std::to_string(GetCurrentProcessId());
  windows_ui ui_{settings_, focus_, ui_services{}, program_folder_};
  windows_desktop desktop_;
};

TEST_F(WindowsDisplayPower, TheDisplaysStateReachesTheDesktopBothWays) {
  ui_.InitInstance();
  ASSERT_TRUE(IsWindow(ui_.assistant_window()));
  EXPECT_FALSE(debug_log_mentions("display power notification unavailable"));
  EXPECT_FALSE(desktop_.display_off());
  const struct {
    const char* name;
    GUID setting;
    DWORD value;
    bool off_after;
    const char* log_line;  // none: not the display's
  } cases[] = {
      {"powered off", display_state, 0, true, "16:Display is powering off."},
      {"another setting", power_source, 1, true, nullptr},
      {"powered on", display_state, 1, false, "16:Display is turning on."},
      {"off again", display_state, 0, true, "16:Display is powering off."},
      {"dimmed, which is on", display_state, 2, false, "16:Display is turning on."},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    reset_debug_log();
    report(test.setting, test.value);
    EXPECT_EQ(desktop_.display_off(), test.off_after);
    if (test.log_line) {
      EXPECT_TRUE(debug_log_has(test.log_line));
    } else {
      EXPECT_FALSE(debug_log_mentions("Display is"));
    }
  }
}

}  // namespace
}  // namespace zt::testing
