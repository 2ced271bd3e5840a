// Focus sessions this client starts and stops, and the block lists it fetches for them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;

// Adds a gate on the scripted service so a test can inspect the manager while a background call is
// still pending. The gate is one promise, so hold_service_calls and release can each run only once
// per test: a second get_future or set_value throws std::future_error.
class FocusSessions : public focus_test {
 protected:
  // A failed test must not leave a call held: the manager waits for its tasks.
  ~FocusSessions() override {
    // This body runs before the base focus_test members are destroyed, so focus_ is still alive
    // when its held calls are let go and its own teardown can finish waiting for them.
    if (holding_) release();
  }

  // Holds every service call until release().
  void hold_service_calls() {
    // std::function needs a copyable callable and std::future is move-only, so share() turns it
    // into a shared_future. Every held call then waits on the same release.
    service_->during_call = [released = release_.get_future().share()] { released.wait(); };
    holding_ = true;
  }
  void release() {
    release_.set_value();
    holding_ = false;
  }

  std::promise<void> release_;
  bool holding_ = false;
};

// startSession fills the session before it returns: state 2, start at the clock, end at start plus
// 90 s, and the timer flag from the text "true". The service call only completes after release(),
// so the call list is read after waiting for the background task.
TEST_F(FocusSessions, StartingRunsAtOnceWhileTheServiceIsAskedInTheBackground) {
  hold_service_calls();
  const nlohmann::json options = {{"is_timer", "true"}, {"source", "page"}};
  focus_.startSession(90, options);

  const FocusManager::session s = focus_.currentSession();
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(s.start_time, seconds(test_epoch_seconds));
  EXPECT_EQ(s.end_time, seconds(test_epoch_seconds + 90));
  EXPECT_TRUE(s.is_timer);
  EXPECT_EQ(focus_.secondsLeft(), 90);
  release();
  focus_.waitForBackgroundTasks();
  // A duration of 1 is 90 s sent as whole minutes: 90 / 60 = 1.
  EXPECT_THAT(service_->calls(), ElementsAre(block_list_call{true, 1, options, false, false}));
  EXPECT_TRUE(debug_log_has("64:[FocusManager::startSession] seconds_to_focus: 90"));
}

// The cases show truncation, not rounding: 59 s gives 0 and 3599 s gives 59. A negative length
// gives 0, not -2.
TEST_F(FocusSessions, TheServiceIsAskedForWholeMinutes) {
  const struct {
    std::int64_t seconds;
    std::uint32_t minutes;
  } cases[] = {{59, 0}, {60, 1}, {3599, 59}, {-120, 0}};
  // Each case starts a new session over the last one, so back() is that case's own call.
  for (const auto& c : cases) {
    focus_.startSession(c.seconds, nlohmann::json());
    focus_.waitForBackgroundTasks();
    EXPECT_EQ(service_->calls().back().duration, c.minutes) << c.seconds << " s";
  }
}

// Only the strings "true" and "false" change the flag. The string "yes", a JSON boolean, an array
// in place of an object, and a missing key all leave the flag it had before.
TEST_F(FocusSessions, TheTimerOptionFollowsOnlyTheTextsTrueAndFalse) {
  const struct {
    bool timer_before;
    nlohmann::json options;
    bool timer_after;
  } cases[] = {
      {false, {{"is_timer", "true"}}, true},   {true, {{"is_timer", "false"}}, false},
      {true, {{"is_timer", "yes"}}, true},     {false, {{"is_timer", true}}, false},
      {true, nlohmann::json::array(), true},   {false, {{"other", "true"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.dump());
    // A state-0 global state with no times sets only the starting flag, from global_state's last
    // argument, and installs no lists.
    ASSERT_TRUE(focus_.respondToUGS(global_state(0, std::nullopt, std::nullopt, false, c.timer_before)));
    focus_.startSession(600, c.options);
    focus_.waitForBackgroundTasks();  // the answer carries no times, so it leaves the flag
    EXPECT_EQ(focus_.currentSession().is_timer, c.timer_after);
  }
}

// The answer's times differ from the local ones (start 5 s earlier, end at +1795 instead of
// +1800), so the test can tell which times the session ends with.
TEST_F(FocusSessions, TheServicesAnswerBringsTheListsAndThenItsTimes) {
  service_->answer = block_lists({"example.com", "game"}, {"docs.example.com/sheets"});
  service_->answer.user_global_state = global_state(2, test_epoch_seconds - 5, test_epoch_seconds + 1795, true, true);
  std::vector<api::UserGlobalState> started;
  std::optional<time_point> end_when_told;
  // The callback reads end_time while it runs. That shows the service's times are installed only
  // after the callback returns.
  focus_.startSession(1800, nlohmann::json(), [&](const api::UserGlobalState& state) {
    started.push_back(state);
    end_when_told = focus_.currentSession().end_time;
  });
  focus_.waitForBackgroundTasks();

  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].expiration, test_epoch_seconds + 1795);
  EXPECT_EQ(end_when_told, seconds(test_epoch_seconds + 1800));  // the local time, until the callback returned
  const FocusManager::session s = focus_.currentSession();
  EXPECT_EQ(s.start_time, seconds(test_epoch_seconds - 5));
  EXPECT_EQ(s.end_time, seconds(test_epoch_seconds + 1795));
  EXPECT_TRUE(s.is_timer);
  EXPECT_TRUE(s.block_apps);
  EXPECT_EQ(s.block_list, (std::vector<std::string>{"example.com", "game"}));
  EXPECT_EQ(s.extended_domain_list, std::vector<std::string>{"docs.example.com/sheets"});
}

// An answer with blocking disabled and no global state changes nothing. The lists from the earlier
// blocking state stay, the end stays local (+600), and the started callback is never called.
TEST_F(FocusSessions, AnAnswerWithoutBlockingOrTimesKeepsWhatWasThere) {
  enter_service_blocking(block_lists({"example.com"}));
  service_->answer = block_lists({"other.net"}, {}, false, false);
  bool told = false;
  focus_.startSession(600, nlohmann::json(), [&](const api::UserGlobalState&) { told = true; });
  focus_.waitForBackgroundTasks();

  const FocusManager::session s = focus_.currentSession();
  EXPECT_EQ(s.block_list, std::vector<std::string>{"example.com"});
  EXPECT_TRUE(s.block_apps);
  EXPECT_EQ(s.end_time, seconds(test_epoch_seconds + 600));
  EXPECT_FALSE(told);
}

// stopSession clears the session at once, even while its service call is still held.
TEST_F(FocusSessions, StoppingClearsAtOnceAndTellsTheServiceInTheBackground) {
  service_->answer = block_lists({"game"});
  focus_.startSession(600, nlohmann::json());
  focus_.waitForBackgroundTasks();
  ASSERT_TRUE(focus_.shouldBlockApp("game"));

  // The stop reads the answer's blocking_enabled as its result. false here produces the "returned
  // false" log line, and the next test shows that true does not.
  service_->answer.blocking_enabled = false;
  hold_service_calls();
  focus_.stopSession();
  const FocusManager::session s = focus_.currentSession();
  EXPECT_EQ(s.state, 0);
  EXPECT_FALSE(s.block_apps);
  EXPECT_TRUE(s.block_list.empty());
  EXPECT_EQ(s.start_time, std::nullopt);
  EXPECT_EQ(s.end_time, std::nullopt);
  EXPECT_EQ(focus_.secondsLeft(), 0);
  release();
  focus_.waitForBackgroundTasks();

  // A stop call sends focus false, duration 0, null options and end_focus true.
  EXPECT_EQ(service_->calls().back(), (block_list_call{false, 0, nlohmann::json(), true, false}));
  EXPECT_TRUE(debug_log_has("128:[FocusManager::stopSession()]"));
  EXPECT_TRUE(debug_log_has("130:[FocusManager::stopSession()] stopFocusSession() returned false"));
}

// With blocking_enabled true the stop makes exactly one call and logs no complaint.
TEST_F(FocusSessions, AStopTheServiceAcceptsLeavesNoComplaint) {
  service_->answer.blocking_enabled = true;
  focus_.stopSession();
  focus_.waitForBackgroundTasks();
  ASSERT_EQ(service_->calls().size(), 1u);
  EXPECT_FALSE(debug_log_mentions("stopFocusSession() returned false"));
}

// A refresh makes a list_only call and installs the lists and block_apps even though the answer
// says blocking is disabled.
TEST_F(FocusSessions, RefreshingInstallsTheListsWhateverBlockingEnabledSays) {
  service_->answer = block_lists({"game"}, {"docs.example.com/sheets"}, true, false);
  focus_.refreshBlockList();
  focus_.waitForBackgroundTasks();

  const FocusManager::session s = focus_.currentSession();
  EXPECT_TRUE(s.block_apps);
  EXPECT_EQ(s.block_list, std::vector<std::string>{"game"});
  EXPECT_EQ(s.extended_domain_list, std::vector<std::string>{"docs.example.com/sheets"});
  EXPECT_THAT(service_->calls(), ElementsAre(block_list_call{false, 0, nlohmann::json(), false, true}));
  EXPECT_TRUE(debug_log_has("128:[FocusManager::refreshBlockList()]"));
}

// While offline, start and refresh each log the failure under their own method name and keep the
// installed lists. The stop then logs its own failure but not "returned false", because the
// exception comes before any result is read.
TEST_F(FocusSessions, NetworkFailuresAreLoggedAndKeepTheLists) {
  const struct {
    const char* log_line;
    std::function<void(FocusManager&)> act;
  } cases[] = {
      {"130:[FocusManager::startSessionFor] Caught ZIRudo::Network::Exception: offline",
       [](FocusManager& focus) { focus.startSession(600, nlohmann::json()); }},
      {"130:[FocusManager::refreshBlockList] Caught ZIRudo::Network::Exception: offline",
       [](FocusManager& focus) { focus.refreshBlockList(); }},
  };
  // Lists are installed before going offline, so kept lists can be told apart from empty ones.
  enter_service_blocking(block_lists({"example.com"}, {"docs.example.com/sheets"}));
  service_->offline = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log_line);
    c.act(focus_);
    focus_.waitForBackgroundTasks();
    EXPECT_TRUE(debug_log_has(c.log_line));
    const FocusManager::session s = focus_.currentSession();
    EXPECT_EQ(s.block_list, std::vector<std::string>{"example.com"});
    EXPECT_EQ(s.extended_domain_list, std::vector<std::string>{"docs.example.com/sheets"});
  }
  focus_.stopSession();
  focus_.waitForBackgroundTasks();
  EXPECT_TRUE(debug_log_has("130:[FocusManager::stopSession()] Caught ZIRudo::Network::Exception: offline"));
  EXPECT_FALSE(debug_log_mentions("stopFocusSession() returned false"));
}

// A probe that times out after 2 s is recorded as false, meaning the manager held its lock across
// that call.
TEST_F(FocusSessions, TheServiceAndTheStartedCallbackRunWithoutTheLock) {
  // Whether another thread can take the manager's lock now; a probe that cannot waits in
  // `probes` until the lock is free, so that the caller goes on.
  std::vector<std::future<FocusManager::session>> probes;
  std::vector<bool> lock_free;
  const auto probe_lock = [&] {
    probes.push_back(std::async(std::launch::async, [this] { return focus_.currentSession(); }));
    lock_free.push_back(probes.back().wait_for(std::chrono::seconds(2)) == std::future_status::ready);
  };
  service_->during_call = probe_lock;
  // The answer carries times so the started callback runs. Without them it is skipped, as the
  // earlier test shows.
  service_->answer.user_global_state = global_state(2, test_epoch_seconds, test_epoch_seconds + 60);

  focus_.startSession(60, nlohmann::json(), [&](const api::UserGlobalState&) { probe_lock(); });
  focus_.waitForBackgroundTasks();
  focus_.refreshBlockList();
  focus_.waitForBackgroundTasks();
  focus_.stopSession();
  focus_.waitForBackgroundTasks();
  // There are four probes: the service calls of start, refresh and stop, plus the started
  // callback.
  EXPECT_EQ(lock_free, std::vector<bool>(4, true));
}

// Names match exactly and with case: "chat" misses "Chat", and a prefix, a longer name or an empty
// name never match. Once block_apps is false, even a listed name is allowed.
TEST_F(FocusSessions, ApplicationsAreBlockedByExactNameWhileAppsAreBlocked) {
  const struct {
    const char* application;
    bool blocked;
  } cases[] = {{"game", true}, {"chat", false}, {"gam", false}, {"game2", false}, {"", false}};
  enter_service_blocking(block_lists({"game", "Chat", "example.com"}));
  for (const auto& c : cases) EXPECT_EQ(focus_.shouldBlockApp(c.application), c.blocked) << c.application;

  enter_service_blocking(block_lists({"game"}, {}, false));
  EXPECT_FALSE(focus_.shouldBlockApp("game"));
}

TEST_F(FocusSessions, SecondsLeftCountsDownToTheEndAndBeyond) {
  EXPECT_EQ(focus_.secondsLeft(), 0);
  focus_.startSession(120, nlohmann::json());
  focus_.waitForBackgroundTasks();
  EXPECT_EQ(focus_.secondsLeft(), 120);
  clock_.advance(seconds(30) + seconds(1) / 2);
  EXPECT_EQ(focus_.secondsLeft(), 89);
  clock_.advance(seconds(100));
  EXPECT_EQ(focus_.secondsLeft(), -10);
}

}  // namespace
}  // namespace zt::testing
