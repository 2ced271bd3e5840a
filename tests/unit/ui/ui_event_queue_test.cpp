/*
 * Checks ui_event_queue, a first-in first-out queue of UI events limited to six. Popping an empty
 * queue gives an event of type UI_EVENT_NONE, a burst drops the oldest events, and each queueing
 * is logged with a size. The last test runs queueing and popping threads together and checks the
 * limit still holds.
 */
#include "ui/ui_event_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt {
namespace {

ui_event alert(const std::string& text) {
  ui_event event;
  event.type = UI_EVENT_ALERT;
  event.text = text;
  return event;
}

TEST(UiEventQueue, GivesEventsOldestFirstAndNoneWhenEmpty) {
  ui_event_queue queue;
  // An empty queue gives a UI_EVENT_NONE event instead of failing.
  EXPECT_EQ(queue.pop_event().type, UI_EVENT_NONE);
  queue.queue_event(alert("first"));
  ui_event with_script;
  with_script.type = UI_EVENT_SEND_JS;
  with_script.java_script = "ZEV.client.puller(true);";
  queue.queue_event(with_script);

  EXPECT_EQ(queue.pop_event().text, "first");
  const ui_event second = queue.pop_event();
  EXPECT_EQ(second.type, UI_EVENT_SEND_JS);
  EXPECT_EQ(second.java_script, "ZEV.client.puller(true);");
  EXPECT_EQ(queue.pop_event().type, UI_EVENT_NONE);
}

TEST(UiEventQueue, ABurstKeepsTheNewestSixAndLogsEachQueueing) {
  config::instance().debug_log_level = log_level::errors | log_level::user_interface;
  ui_event_queue queue;
  // Nine alerts into six slots drop 0, 1 and 2, so the pops give 3 through 8 in order.
  for (int i = 0; i < 9; ++i) queue.queue_event(alert(std::to_string(i)));
  for (int i = 3; i < 9; ++i) EXPECT_EQ(queue.pop_event().text, std::to_string(i));
  EXPECT_EQ(queue.pop_event().type, UI_EVENT_NONE);

  EXPECT_TRUE(testing::debug_log_has("64:[ZTALERT] ui::queue_event(\"4\") size is now: 1"));
  EXPECT_TRUE(testing::debug_log_has("64:[ZTALERT] ui::queue_event(\"4\") size is now: 6"));
  // No queueing logs a size above six.
  EXPECT_FALSE(testing::debug_log_mentions("size is now: 7"));
}

TEST(UiEventQueue, StaysBoundedWhileThreadsQueueAndTheTickPops) {
  ui_event_queue queue;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&queue] {
      for (int i = 0; i < 200; ++i) queue.queue_event(alert("x"));
    });
  }
  threads.emplace_back([&queue] {
    for (int i = 0; i < 400; ++i) queue.pop_event();
  });
  for (std::thread& thread : threads) thread.join();
  int remaining = 0;
  while (queue.pop_event().type == UI_EVENT_ALERT) ++remaining;
  EXPECT_LE(remaining, 6);
}

}  // namespace
}  // namespace zt
