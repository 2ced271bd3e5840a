/*
 * Checks the application blocker against a simulated desktop. The fixture installs that desktop as
 * the current one for the test and removes it afterwards. The test enters a blocking session
 * through the fixture, then checks the blocker's answer, the page it opens, and unblocking by
 * window title.
 */
#include "focus/focus_application_blocker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "capture/desktop.h"
#include "simulated/simulated_desktop.h"
#include "unit/focus/focus_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;

class FocusApplicationBlocker : public focus_test {
 protected:
  // Blocking pages are opened through the current desktop, so the simulated one is installed for
  // the whole test.
  FocusApplicationBlocker() { set_current_desktop(desktop_); }
  // Clears the current desktop so that no later test uses this fixture's one after it is
  // destroyed.
  ~FocusApplicationBlocker() override { set_current_desktop(nullptr); }

  std::shared_ptr<simulated_desktop> desktop_ = std::make_shared<simulated_desktop>();
  focus_application_blocker blocker_{focus_, settings_};
};

TEST_F(FocusApplicationBlocker, AnswersForTheSessionAndOpensTheBlockingPage) {
  EXPECT_FALSE(blocker_.should_block("my game"));
  // Until the service reports a blocking session, nothing is blocked.
  enter_service_blocking(block_lists({"my game", "example.com", "shop.example.net"}));
  EXPECT_TRUE(blocker_.should_block("my game"));

  blocker_.show_blocking_page("my game");
  // The page is opened under the configured site with the application name percent-encoded, so the
  // space becomes %20.
  EXPECT_THAT(desktop_->opened_urls(), ElementsAre("https://www.zentlow.com/focus/app/my%20game"));

  // Each name after the colon in the title is removed from the block list, leaving only the entry
  // that was not named.
  blocker_.unblock_by_window_title("Zentlow Unblock: my game, example.com");
  EXPECT_FALSE(blocker_.should_block("my game"));
  EXPECT_EQ(focus_.blockList(), std::vector<std::string>{"shop.example.net"});
}

}  // namespace
}  // namespace zt::testing
