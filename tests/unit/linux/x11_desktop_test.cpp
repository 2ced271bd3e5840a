#include "linux/x11_desktop.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "linux/no_display_desktop.h"
#include "linux/session_desktop.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "unit/linux/x11_fixture.h"

namespace zt::testing {
namespace {

using X11Desktop = x11_test;

TEST_F(X11Desktop, IdleTimeGrowsWithoutInputAndInputResetsIt) {
  double before_input = 0;
  ASSERT_TRUE(eventually([&] { return (before_input = desktop->idle_seconds()) >= 1.0; }));
  ASSERT_TRUE(session->run({"xdotool", "key", "shift"}));
  EXPECT_TRUE(eventually([&] { return desktop->idle_seconds() < before_input; }));
}

// Xvfb has no DPMS extension: this also shows that the desktop asks nothing of one that is
// missing (such a request would close the connection).
TEST_F(X11Desktop, TheDisplayIsOffWhileTheScreenSaverShows) {
  EXPECT_FALSE(desktop->display_off());
  ASSERT_TRUE(session->run({"xset", "s", "activate"}));
  EXPECT_TRUE(eventually([&] { return desktop->display_off(); }));
  ASSERT_TRUE(session->run({"xset", "s", "reset"}));
  EXPECT_TRUE(eventually([&] { return !desktop->display_off(); }));
  EXPECT_TRUE(connection->usable());
}

// A scan asks for the idle time and then the display state: both come in one round trip, and
// only the display question right after the idle time is answered from it.
TEST_F(X11Desktop, IdleTimeAndDisplayStateCostOneRoundTrip) {
  const std::uint64_t before = connection->round_trips();
  desktop->idle_seconds();
  EXPECT_FALSE(desktop->display_off());
  EXPECT_EQ(connection->round_trips() - before, 1U);
  desktop->display_off();
  EXPECT_EQ(connection->round_trips() - before, 2U);
}

TEST_F(X11Desktop, IsTheSessionsDesktopWhenItsDisplayOpens) {
  const std::shared_ptr<zt::desktop> chosen = session_desktop(session->display().c_str());
  EXPECT_NE(dynamic_cast<x11_desktop*>(chosen.get()), nullptr);
}

TEST(SessionDesktop, WithoutAnXDisplayHasNobodyAtTheScreenAndSaysWhy) {
  struct missing_case {
    const char* display;
    const char* reason;
  };
  // Display 65535 has no server on any machine that runs these tests.
  const missing_case cases[] = {{nullptr, "no X display"}, {"", "no X display"},
                                {":65535", "cannot open the X display :65535"}};
  for (const missing_case& missing : cases) {
    ::testing::internal::CaptureStderr();
    const std::shared_ptr<zt::desktop> chosen = session_desktop(missing.display);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(dynamic_cast<no_display_desktop*>(chosen.get()), nullptr) << missing.reason;
    EXPECT_EQ(chosen->create_grabber(config::instance())->get_process_id(), "0");
    EXPECT_EQ(said.rfind(std::string("zentlow: ") + missing.reason, 0), 0U) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_TRUE(debug_log_mentions(missing.reason)) << missing.reason;
  }
}

}  // namespace
}  // namespace zt::testing
