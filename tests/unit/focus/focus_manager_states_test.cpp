// Following the user global state that the service pushes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;

// Packs the session members these tests compare into a tuple, so one EXPECT_EQ checks them all
// together.
auto fields(const FocusManager::session& s) {
  return std::make_tuple(s.state, s.is_timer, s.block_apps, s.start_time, s.end_time, s.block_list,
                         s.extended_domain_list);
}

// The fetch a followed state makes: no focus, zero duration, null options, not ending focus, lists
// only.
const block_list_call list_only_call{false, 0, nlohmann::json(), false, true};

class FocusStates : public focus_test {};

// State 1 with both times installs them at once and fetches the lists in the background with
// exactly one list_only call. secondsLeft is the end minus the clock: 1800.
TEST_F(FocusStates, AnActiveStateSetsItsTimesAndFetchesTheBlockList) {
  service_->answer = block_lists({"example.com", "game"}, {"docs.example.com/sheets"});
  ASSERT_TRUE(focus_.respondToUGS(global_state(1, test_epoch_seconds - 60, test_epoch_seconds + 1800)));
  focus_.waitForBackgroundTasks();

  const FocusManager::session s = focus_.currentSession();
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.start_time, seconds(test_epoch_seconds - 60));
  EXPECT_EQ(s.end_time, seconds(test_epoch_seconds + 1800));
  EXPECT_EQ(s.block_list, (std::vector<std::string>{"example.com", "game"}));
  EXPECT_EQ(s.extended_domain_list, std::vector<std::string>{"docs.example.com/sheets"});
  EXPECT_TRUE(s.block_apps);
  EXPECT_TRUE(focus_.isInStateOne());
  EXPECT_EQ(focus_.secondsLeft(), 1800);
  EXPECT_THAT(service_->calls(), ElementsAre(list_only_call));
  EXPECT_TRUE(debug_log_has("64:[FocusManager::respondToUGS] state = 1"));
  EXPECT_TRUE(debug_log_has("64:[FocusManager::respondToUGS] startTimestamp: 1699999940 endTimestamp: 1700001800"));
}

// An active state without site blocking empties both lists and block_apps without fetching again.
// It is also not state one.
TEST_F(FocusStates, AnActiveStateThatDoesNotBlockClearsTheLists) {
  enter_service_blocking(block_lists({"example.com"}, {"docs.example.com/sheets"}));
  ASSERT_TRUE(focus_.respondToUGS(global_state(2, test_epoch_seconds, test_epoch_seconds + 600, false)));
  focus_.waitForBackgroundTasks();

  const FocusManager::session s = focus_.currentSession();
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(s.end_time, seconds(test_epoch_seconds + 600));
  EXPECT_FALSE(s.block_apps);
  EXPECT_TRUE(s.block_list.empty());
  EXPECT_TRUE(s.extended_domain_list.empty());
  EXPECT_FALSE(focus_.isInStateOne());
  EXPECT_EQ(service_->calls().size(), 1u);  // only the fetch of entering the blocking state
}

// State 0 clears the times and lists synchronously; no background wait is needed before reading
// the session.
TEST_F(FocusStates, StateZeroEndsTheBlockingState) {
  enter_service_blocking(block_lists({"example.com"}, {"docs.example.com/sheets"}));
  ASSERT_TRUE(focus_.respondToUGS(global_state(0, std::nullopt, std::nullopt)));

  const FocusManager::session s = focus_.currentSession();
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(s.start_time, std::nullopt);
  EXPECT_EQ(s.end_time, std::nullopt);
  EXPECT_TRUE(s.block_list.empty());
  EXPECT_TRUE(s.extended_domain_list.empty());
  EXPECT_EQ(focus_.secondsLeft(), 0);
}

// For state types 1 and 2, a missing start or expiration makes respondToUGS return false. Type 5
// with times is accepted. In every case only is_timer changes, and it is logged as a rejected
// state where rejected. Each case is reset with a timer-less type-5 state, which respondToUGS
// accepts.
TEST_F(FocusStates, StatesThatCannotBeFollowedChangeOnlyTheTimerFlag) {
  const struct {
    const char* name;
    api::UserGlobalState state;
    bool accepted;
  } cases[] = {
      {"no expiration", global_state(2, test_epoch_seconds, std::nullopt, true, true), false},
      {"no start", global_state(1, std::nullopt, test_epoch_seconds + 60, true, true), false},
      {"no times", global_state(2, std::nullopt, std::nullopt, false, true), false},
      {"unknown state type", global_state(5, test_epoch_seconds, test_epoch_seconds + 60, false, true), true},
  };
  enter_service_blocking(block_lists({"example.com"}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FocusManager::session expected = focus_.currentSession();
    ASSERT_FALSE(expected.is_timer);
    expected.is_timer = true;

    EXPECT_EQ(focus_.respondToUGS(c.state), c.accepted);
    focus_.waitForBackgroundTasks();
    EXPECT_EQ(fields(focus_.currentSession()), fields(expected));

    // Back to a timer-less state for the next case.
    ASSERT_TRUE(focus_.respondToUGS(global_state(5, std::nullopt, std::nullopt)));
  }
  // Only the fetch from entering the blocking state: none of the cases fetched lists.
  EXPECT_EQ(service_->calls().size(), 1u);
  EXPECT_TRUE(debug_log_mentions("66:[FocusManager::respondToUGS] rejected state 2"));
}

}  // namespace
}  // namespace zt::testing
