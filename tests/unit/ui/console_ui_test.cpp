/*
 * Drives console_ui's message loop on a second thread under a manual clock, so the test alone
 * decides when time passes. URIs arrive through the shared uri slot, the way a second launch hands
 * one over. Whether a URI was taken is read from the debug log. The tests cover the one-second
 * poll, the quicker polls that drain a queue after a URI was taken, and a quit that comes before
 * the loop runs.
 */
#include "ui/console_ui.h"

#include <gtest/gtest.h>

#include <future>
#include <cstring>
#include <thread>

#include "config/config.h"
#include "focus/focus_manager.h"
#include "lifecycle/single_instance.h"
#include "lifecycle/uri_handoff.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"

namespace zt {
namespace {

// Acts as a second launch: it opens the shared slot as a sender and copies the URI in, including
// its ending NUL. A failed open ends only this helper, not the calling test.
void leave_uri(const std::string& uri) {
  std::unique_ptr<uri_slot> sender = make_uri_slot(instance_scope());
  ASSERT_TRUE(sender->open());
  sender->access([&](char* region) { std::strcpy(region, uri.c_str()); });
}

TEST(ConsoleUi, PollsForUrisEverySecondAndQuitsOnRequest) {
  testing::manual_clock time;
  testing::scoped_clock use(time);
  // The shared buffer must exist before the loop polls it. It is released at the end so the next
  // test starts without a leftover URI.
  create_uri_buffer();
  console_ui loop(config::instance(), FocusManager::instance(), {});
  std::future<int> result = std::async(std::launch::async, [&loop] { return loop.run_message_loop(); });
  ASSERT_TRUE(time.settle(1));  // the first poll ran at once and found nothing

  leave_uri("zentlow://assistant/open");
  // Three ticks pass without a poll.
  for (int tick = 0; tick < 3; ++tick) {
    // Each step is a quarter second, so three steps make 0.75 s, which is still short of the
    // one-second poll.
    time.advance(seconds(1) / 4);
    ASSERT_TRUE(time.settle(1));
  }
  EXPECT_FALSE(testing::debug_log_mentions("Zentlow received URI message"));
  time.advance(seconds(1) / 4);  // one second since the last poll
  ASSERT_TRUE(time.settle(1));
  EXPECT_TRUE(testing::debug_log_has("2:Zentlow received URI message: zentlow://assistant/open"));

  loop.quit();
  // The wait is bounded, so a loop that ignores quit fails the test instead of hanging it.
  ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(result.get(), 0);
  release_uri_buffer();
}

TEST(ConsoleUi, TakesQueuedUrisOneAfterAnotherThenPollsEverySecondAgain) {
  testing::manual_clock time;
  testing::scoped_clock use(time);
  create_uri_buffer();
  console_ui loop(config::instance(), FocusManager::instance(), {});
  // Converts the millisecond constant into the clock's duration type.
  const duration drain_interval = seconds(uri_drain_interval_ms) / 1000;
  leave_uri("zentlow://assistant/open?n=1");
  std::future<int> result = std::async(std::launch::async, [&loop] { return loop.run_message_loop(); });
  ASSERT_TRUE(time.settle(1));  // the first poll took it
  ASSERT_TRUE(testing::debug_log_has("2:Zentlow received URI message: zentlow://assistant/open?n=1"));

  // A launch waiting for the slot fills it at once; the next poll comes soon after.
  leave_uri("zentlow://assistant/open?n=2");
  // Just after a URI was taken, the next poll comes one drain interval later rather than a full
  // second later.
  time.advance(drain_interval);
  ASSERT_TRUE(time.settle(1));
  EXPECT_TRUE(testing::debug_log_has("2:Zentlow received URI message: zentlow://assistant/open?n=2"));

  // That poll found nothing: back to once a second.
  time.advance(drain_interval);
  ASSERT_TRUE(time.settle(1));
  leave_uri("zentlow://assistant/open?n=3");
  // Only one drain interval has passed since the empty poll. The n=3 URI staying unread therefore
  // shows that the loop went back to the one-second cadence, which needs the drain interval to be
  // shorter than a second.
  time.advance(drain_interval);
  ASSERT_TRUE(time.settle(1));
  EXPECT_FALSE(testing::debug_log_mentions("zentlow://assistant/open?n=3"));

  loop.quit();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  release_uri_buffer();
}

// A quit requested before run_message_loop starts is not lost: the loop returns 0 without waiting
// for anything.
TEST(ConsoleUi, QuitBeforeTheLoopRunsEndsItAtOnce) {
  console_ui loop(config::instance(), FocusManager::instance(), {});
  loop.quit();
  EXPECT_EQ(loop.run_message_loop(), 0);
}

}  // namespace
}  // namespace zt
