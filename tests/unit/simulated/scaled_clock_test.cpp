#include "simulated/scaled_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace zt {
namespace {

using real_clock = std::chrono::steady_clock;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr double scale = 1000;

// How far `reading` moved, in simulated ticks, must lie between `scale` times the real time
// inside the two readings and `scale` times the real time around them.
TEST(ScaledClock, BothTimesRunScaleTimesFasterThanTheRealOne) {
  scaled_clock fast(scale);
  const auto outer_start = real_clock::now();
  const time_point system_start = fast.system_now();
  const clock::monotonic_point monotonic_start = fast.monotonic_now();
  const auto inner_start = real_clock::now();
  std::this_thread::sleep_for(milliseconds(20));
  const auto inner_end = real_clock::now();
  const time_point system_end = fast.system_now();
  const clock::monotonic_point monotonic_end = fast.monotonic_now();
  const auto outer_end = real_clock::now();

  auto ticks = [](real_clock::duration real) {
    return std::chrono::duration<double>(real).count() * scale * static_cast<double>(ticks_per_second);
  };
  const double least = ticks(inner_end - inner_start);
  const double most = ticks(outer_end - outer_start);
  const double system_moved = static_cast<double>(system_end - system_start);
  const double monotonic_moved = ticks(monotonic_end - monotonic_start) / scale;
  EXPECT_GE(system_moved, least);
  EXPECT_LE(system_moved, most);
  EXPECT_GE(monotonic_moved, least);
  EXPECT_LE(monotonic_moved, most);
  // It starts at the real time, not at some epoch of its own.
  EXPECT_LE(std::abs(system_start - system_clock().system_now()), seconds(60));
}

TEST(ScaledClock, AWaitEndsOnceTheSimulatedDeadlineHasPassed) {
  scaled_clock fast(scale);
  std::mutex mutex;
  std::condition_variable never_notified;
  std::unique_lock<std::mutex> lock(mutex);
  // Thirty simulated seconds are thirty real milliseconds.
  const clock::monotonic_point deadline = fast.monotonic_now() + std::chrono::seconds(30);
  EXPECT_TRUE(fast.wait_until(lock, never_notified, deadline, [] { return false; }));
  EXPECT_GE(fast.monotonic_now(), deadline);
}

TEST(ScaledClock, AStopEndsAWaitForTheFarthestDeadline) {
  scaled_clock fast(scale);
  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  std::thread stopper([&] {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
    changed.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(fast.wait_until(lock, changed, clock::monotonic_point::max(), [&] { return stop; }));
  lock.unlock();
  stopper.join();
}

}  // namespace
}  // namespace zt
