/*
 * Exercises the clock layer: the system clock's wall-clock reading and its interruptible waits,
 * the process-wide current clock that a scoped install replaces for a while, saturating deadline
 * arithmetic, and the manual test clock that moves only when told. Waits go through the waiter
 * helper, which calls wait_until on its own thread under its own mutex and stop flag. The main
 * thread can then check whether a wait ended by its deadline or by a stop request. Times are
 * counted in ticks, ticks_per_second to the second; system_ticks_now converts to that unit.
 */
#include "core/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "support/manual_clock.h"

namespace zt {
namespace {

using monotonic_point = clock::monotonic_point;
using monotonic_duration = monotonic_point::duration;
using std::chrono::duration_cast;

// Reads the system clock directly and truncates to ticks, giving bounds that the clock under test
// must fall between.
time_point system_ticks_now() {
  return duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, ticks_per_second>>>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A waiter on its own thread, with the mutex, condition variable and stop flag a worker has.
class waiter {
 public:
  // std::launch::async gives the wait a thread of its own, and the future's destructor blocks
  // until that thread returns. result_ is declared after mutex_, cv_ and stop_, so they exist
  // before the thread starts and are destroyed only after it has been joined.
  waiter(clock& source, monotonic_point deadline)
      : result_(std::async(std::launch::async, [this, &source, deadline] {
          std::unique_lock<std::mutex> lock(mutex_);
          return source.wait_until(lock, cv_, deadline, [this] { return stop_; });
        })) {}
  // A wait that a failed check left running must not block the test's end.
  ~waiter() { request_stop(); }
  waiter(const waiter&) = delete;
  waiter& operator=(const waiter&) = delete;

  // The flag is set under the mutex before notifying. The waiter therefore cannot test the
  // predicate, miss the change and then sleep through the notification.
  void request_stop() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
  }

  // Only waits for the thread and does not consume the result, so it can be called several times
  // before result().
  bool finishes_within(std::chrono::milliseconds limit) { return result_.wait_for(limit) == std::future_status::ready; }
  // std::future::get may be called only once. It returns wait_until's value: the cases below
  // expect true when the deadline ran out and false after a stop request.
  bool result() { return result_.get(); }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::future<bool> result_;
};

// generous bounds a wait that is expected to end; short_while is how long a wait expected to keep
// running is watched.
constexpr std::chrono::seconds generous{10};
constexpr std::chrono::milliseconds short_while{50};

TEST(system_clock, reads_the_system_time_in_ticks) {
  system_clock source;
  const time_point before = system_ticks_now();
  const time_point read = source.system_now();
  const time_point after = system_ticks_now();
  EXPECT_LE(before, read);
  EXPECT_LE(read, after);
}

TEST(system_clock, wait_runs_out_at_the_deadline) {
  system_clock source;
  const monotonic_point start = source.monotonic_now();
  const monotonic_point deadline = start + std::chrono::milliseconds(20);
  waiter wait(source, deadline);
  // ASSERT rather than EXPECT, because calling result() on a wait that has not ended would block
  // the test.
  ASSERT_TRUE(wait.finishes_within(generous));
  EXPECT_TRUE(wait.result());
  // The wait must not return early: once it reports the deadline, the monotonic clock is at or
  // past it.
  EXPECT_GE(source.monotonic_now(), deadline);
}

TEST(system_clock, stop_request_ends_a_wait_at_once) {
  system_clock source;
  // With max() as the deadline, only the stop request can end this wait.
  waiter wait(source, monotonic_point::max());
  wait.request_stop();
  ASSERT_TRUE(wait.finishes_within(generous));
  EXPECT_FALSE(wait.result());
}

TEST(current_clock, is_the_system_clock_unless_one_is_installed) {
  testing::manual_clock manual(seconds(42));
  {
    testing::scoped_clock installed(manual);
    EXPECT_EQ(&current_clock(), &manual);
    EXPECT_EQ(now(), seconds(42));
  }
  // Once scoped_clock leaves scope, the current clock is a system_clock again, and its now() is no
  // earlier than a real reading taken before it.
  EXPECT_NE(dynamic_cast<system_clock*>(&current_clock()), nullptr);
  const time_point before = system_ticks_now();
  EXPECT_GE(now(), before);
}

TEST(deadline_after, adds_the_interval_and_saturates_at_the_largest_value) {
  const monotonic_point epoch{};
  const monotonic_point latest = monotonic_point::max();
  const monotonic_point earliest = monotonic_point::min();
  // Half of a step that is larger than the clock's whole positive range.
  const monotonic_duration half_step =
      duration_cast<monotonic_duration>(std::chrono::nanoseconds(7'500'000'000'000'000'000));
  const struct {
    const char* name;
    monotonic_point from;
    duration interval;
    monotonic_point expected;
  } cases[] = {
      {"zero interval", epoch, 0, epoch},
      {"negative interval", epoch, -seconds(5), epoch},
      {"one tick", epoch, 1, epoch + std::chrono::nanoseconds(100)},
      {"five seconds", epoch + std::chrono::seconds(3), seconds(5), epoch + std::chrono::seconds(8)},
      {"largest interval", epoch + std::chrono::seconds(1), INT64_MAX, latest},
      {"just past the end", latest - std::chrono::nanoseconds(99), 1, latest},
      {"from the largest value", latest, 1, latest},
      {"beyond one step from below the epoch", earliest, 150'000'000'000'000'000, earliest + half_step + half_step},
  };
  // A negative interval leaves the start unchanged. "just past the end" would land 1 ns beyond
  // max(), and like the largest interval it saturates at max().
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(deadline_after(c.from, c.interval), c.expected);
  }
}

TEST(manual_clock, moves_only_when_told) {
  testing::manual_clock manual(seconds(100));
  const monotonic_point start = manual.monotonic_now();
  // advance moves both readings by the same amount. set_system_now below moves only the system
  // reading and leaves monotonic time alone.
  manual.advance(seconds(5));
  EXPECT_EQ(manual.system_now(), seconds(105));
  EXPECT_EQ(manual.monotonic_now(), start + std::chrono::seconds(5));
  manual.set_system_now(seconds(7));
  EXPECT_EQ(manual.system_now(), seconds(7));
  EXPECT_EQ(manual.monotonic_now(), start + std::chrono::seconds(5));
}

TEST(manual_clock, wait_returns_once_the_time_is_advanced_past_the_deadline) {
  testing::manual_clock manual;
  waiter wait(manual, manual.monotonic_now() + std::chrono::seconds(10));
  // Nine seconds leave the deadline one second away, so the wait must still be running after
  // short_while. The last second reaches the deadline exactly, and that counts as run out.
  manual.advance(seconds(9));
  EXPECT_FALSE(wait.finishes_within(short_while));
  manual.advance(seconds(1));
  ASSERT_TRUE(wait.finishes_within(generous));
  EXPECT_TRUE(wait.result());
}

TEST(manual_clock, stop_request_ends_a_wait_at_once) {
  testing::manual_clock manual;
  waiter wait(manual, manual.monotonic_now() + std::chrono::hours(1));
  wait.request_stop();
  ASSERT_TRUE(wait.finishes_within(generous));
  EXPECT_FALSE(wait.result());
  // Stopping did not move the manual clock: its monotonic time is still the default epoch it
  // started at.
  EXPECT_EQ(manual.monotonic_now(), monotonic_point{});
}

}  // namespace
}  // namespace zt
