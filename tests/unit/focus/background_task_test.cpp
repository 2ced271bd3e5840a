/*
 * Checks background_task ordering and failure handling. A task started while another runs waits
 * until the first has finished. A task that throws is logged, and later tasks still run. Both
 * tests end with wait(), so every started task has finished before the checks.
 */
#include "focus/background_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt {
namespace {

// Starting the second task must block while the first still runs, and the second must see the
// first's effect once it runs.
TEST(BackgroundTask, TheNextTaskOfAKindStartsOnlyAfterThePreviousOneFinished) {
  background_task task;
  std::promise<void> release_first;
  std::atomic<bool> first_finished{false};
  std::atomic<bool> second_saw_first_finished{false};
  // The first task holds until the promise is set, so the test decides when it finishes.
  task.start([&first_finished, released = release_first.get_future().share()] {
    released.wait();
    first_finished = true;
  });

  // start() is called from another thread because, while the first task runs, the call is expected
  // to block the caller.
  std::future<void> starting_second = std::async(std::launch::async, [&] {
    task.start([&] { second_saw_first_finished = first_finished.load(); });
  });
  // Real time: starting the second task must wait as long as the first one runs.
  EXPECT_EQ(starting_second.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  // Only after the release can the first task finish and the blocked start() return.
  release_first.set_value();
  starting_second.get();
  task.wait();
  EXPECT_TRUE(second_saw_first_finished);
}

// A throwing task must not stop the queue. std::exception and other thrown values are logged
// differently, as the two expected entries show.
TEST(BackgroundTask, AFailingTaskIsLoggedAndTheNextOneRuns) {
  background_task task;
  bool second_ran = false;
  task.start([] { throw std::runtime_error("broken"); });
  // Throwing an int exercises the branch for exceptions that are not std::exception.
  task.start([] { throw 7; });
  task.start([&] { second_ran = true; });
  task.wait();
  EXPECT_TRUE(second_ran);
  EXPECT_TRUE(testing::debug_log_has("2:[background_task] Caught std::exception: broken"));
  EXPECT_TRUE(testing::debug_log_has("2:[background_task] Caught unknown exception"));
}

}  // namespace
}  // namespace zt
