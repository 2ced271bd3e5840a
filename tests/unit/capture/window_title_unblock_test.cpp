/*
 * Feeds window titles to unblock_by_window_title during a focus session, then checks which block
 * entries remain, whether apps stay blocked, and what the debug log holds. The marker must match
 * exactly in case and spacing. Entries match case-insensitively. ALL lifts every entry and app
 * blocking too, and without a session nothing is touched.
 */
#include "capture/window_title_unblock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"

namespace zt::testing {
namespace {

// news.example.com ends in example.com, so naming it lifts both entries, while naming
// shop.example.net lifts only that one.
const std::vector<std::string> listed = {"news.example.com", "example.com", "shop.example.net"};

class WindowTitleUnblock : public focus_test {};

TEST_F(WindowTitleUnblock, TheMarkerLiftsTheEntriesItNamesDuringASession) {
  const struct {
    const char* title;
    std::vector<std::string> kept;
    bool apps_still_blocked;
  } cases[] = {
      {"Zentlow Unblock: news.example.com - Browser", {"shop.example.net"}, true},
      {"Page - Zentlow Unblock: SHOP.example.NET", {"news.example.com", "example.com"}, true},
      {"Zentlow Unblock: ALL", {}, false},
      {"Zentlow Unblock: all of it", listed, true},
      {"zentlow unblock: example.com", listed, true},
      {"Zentlow Unblock:example.com", listed, true},
      {"News - Browser", listed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The session restarts for each case so one case's removals don't carry over. The second list
    // is the extended domain list, which empties only when apps are unblocked.
    enter_service_blocking(block_lists(listed, {"docs.example.com/sheets"}));
    unblock_by_window_title(focus_, c.title);
    const FocusManager::session s = focus_.currentSession();
    EXPECT_EQ(s.block_list, c.kept);
    EXPECT_EQ(s.block_apps, c.apps_still_blocked);
    EXPECT_EQ(s.extended_domain_list.empty(), !c.apps_still_blocked);
  }
}

TEST_F(WindowTitleUnblock, EmptyEntriesAreAlwaysRemovedAndEachCheckIsLogged) {
  // The log order shows the empty entry is removed before any check. "game" survives because the
  // named address does not contain it.
  enter_service_blocking(block_lists({"", "example.com", "game"}));
  unblock_by_window_title(focus_, "Zentlow Unblock: Example.com");
  EXPECT_EQ(focus_.blockList(), std::vector<std::string>{"game"});
  for (const char* line : {
           "512:[common_grabber:unblock_by_window_title] checking Zentlow Unblock: Example.com for unblock.",
           "512:[common_grabber:unblock_by_window_title] found unblock string, unblock_url: example.com",
           "512:[common_grabber:unblock_by_window_title] removing \"\" from blocked list.",
           "512:[common_grabber:unblock_by_window_title] checking \"example.com\"",
           "512:[common_grabber:unblock_by_window_title] removing \"example.com\" from blocked list.",
           "512:[common_grabber:unblock_by_window_title] checking \"game\"",
       }) {
    EXPECT_TRUE(debug_log_has(line)) << line;
  }
  EXPECT_FALSE(debug_log_mentions("removing \"game\""));
}

TEST_F(WindowTitleUnblock, WithoutASessionNothingChanges) {
  service_->answer = block_lists(listed);
  // refreshBlockList works in the background, so the wait makes sure the lists are in place before
  // the title is fed in.
  focus_.refreshBlockList();  // lists, but no session
  focus_.waitForBackgroundTasks();
  unblock_by_window_title(focus_, "Zentlow Unblock: ALL");
  EXPECT_EQ(focus_.blockList(), listed);
  EXPECT_TRUE(focus_.currentSession().block_apps);
  EXPECT_FALSE(debug_log_mentions("[common_grabber:unblock_by_window_title]"));
}

}  // namespace
}  // namespace zt::testing
