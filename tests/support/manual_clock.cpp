/*
 * Keeps a system time and a monotonic time that change only when advance() or set_system_now() is
 * called, all guarded by one mutex. Threads in wait_until() recheck that time every millisecond.
 * Before each sleep they record, in waiters_seen_, the advance count they last saw. settle() lets
 * a test wait in real time until the expected number of waiters has caught up with the latest
 * count. A test therefore calls advance() and then settle(n) before it checks what the waiters
 * did.
 */
#include "support/manual_clock.h"

#include <chrono>
#include <thread>

namespace zt::testing {
namespace {
// How often a waiter looks at the manual time again. advance() does not notify the
// caller's condition variable: it cannot take the caller's mutex without risking deadlock.
constexpr std::chrono::milliseconds recheck_interval{1};
}  // namespace

manual_clock::manual_clock(time_point system_start) : system_now_(system_start) {}

time_point manual_clock::system_now() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return system_now_;
}

clock::monotonic_point manual_clock::monotonic_now() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return monotonic_now_;
}

bool manual_clock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, monotonic_point deadline,
                              const std::function<bool()>& stop_requested) {
  const auto self = std::this_thread::get_id();
  while (!stop_requested()) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // A deadline that has been reached exactly counts as expired. The thread leaves the map so
      // that settle() no longer counts it.
      if (monotonic_now_ >= deadline) {
        waiters_seen_.erase(self);
        return true;
      }
      // Before sleeping, records that this waiter has seen the current advance count.
      waiters_seen_[self] = advances_;
    }
    // Releases the caller's lock during the sleep, so stop_requested() is checked again at least
    // once every recheck interval.
    cv.wait_for(lock, recheck_interval);
  }
  std::lock_guard<std::mutex> guard(mutex_);
  waiters_seen_.erase(self);
  return false;
}

bool manual_clock::settle(std::size_t waiters) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < give_up) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // The count must match exactly. If a waiter has already returned or has not arrived yet,
      // settle() keeps polling until its five seconds run out.
      bool all_seen = waiters_seen_.size() == waiters;
      for (const auto& [thread, seen] : waiters_seen_) all_seen = all_seen && seen == advances_;
      if (all_seen) return true;
    }
    std::this_thread::sleep_for(recheck_interval);
  }
  return false;
}

void manual_clock::advance(duration step) {
  std::lock_guard<std::mutex> guard(mutex_);
  system_now_ += step;
  monotonic_now_ = deadline_after(monotonic_now_, step);
  // Every waiter now lags behind until its next recheck, so settle() waits for all of them again.
  ++advances_;
}

void manual_clock::set_system_now(time_point t) {
  std::lock_guard<std::mutex> guard(mutex_);
  system_now_ = t;
}

scoped_clock::scoped_clock(clock& replacement) { set_current_clock(&replacement); }

scoped_clock::~scoped_clock() { set_current_clock(nullptr); }

}  // namespace zt::testing
