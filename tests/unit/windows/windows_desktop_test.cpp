#include "windows/windows_desktop.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "unit/windows/windows_test_window_program.h"

namespace zt::testing {
namespace {

class WindowsDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    config::instance().debug_log_level = log_level::errors | log_level::debug;
    reset_debug_log();
  }
  void TearDown() override { config::instance().debug_log_level = log_level::errors; }

  windows_desktop desktop;
};

void move_the_mouse() {
  INPUT moves[2] = {};
  for (INPUT& move : moves) {
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
  }
  moves[0].mi.dx = 1;
  moves[1].mi.dx = -1;
  ASSERT_EQ(SendInput(2, moves, sizeof(INPUT)), 2U);
}

TEST_F(WindowsDesktop, IdleTimeGrowsWithoutInputAndStartsAgainAtInput) {
  if (!desktop_shows_windows()) GTEST_SKIP() << "no desktop to take input";
  move_the_mouse();
  const double after_input = desktop.idle_seconds();
  EXPECT_TRUE(eventually([&] { return desktop.idle_seconds() >= after_input + 1.0; })) << after_input;
  const double idle = desktop.idle_seconds();
  move_the_mouse();
  EXPECT_TRUE(eventually([&] { return desktop.idle_seconds() < idle; })) << idle;
  EXPECT_TRUE(debug_log_mentions("16:[windows_system]idle time: "));
}

// The shell's own refusal is in the log; the other ways of asking it follow (their tests are
// WindowsOpenPage's).
TEST_F(WindowsDesktop, SaysWhenTheShellCannotOpenAnAddress) {
  const std::string missing = "Z:\\zentlow-no-such-folder\\no-such-page.html";
  desktop.open_url(missing);
  EXPECT_TRUE(debug_log_has("20:[windows_ui:ux_open_url]url = " + missing + "   failed with:"));
  EXPECT_TRUE(debug_log_has("20:\tShellExecute return = " + std::to_string(SE_ERR_FNF)));
}

}  // namespace
}  // namespace zt::testing
