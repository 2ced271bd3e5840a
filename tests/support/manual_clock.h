#pragma once
// A clock for tests: time stands still until the test moves it.

#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "core/clock.h"

namespace zt::testing {

class manual_clock final : public clock {
 public:
  explicit manual_clock(time_point system_start = 0);

  time_point system_now() const override;
  monotonic_point monotonic_now() const override;

  // Blocks until advance() has carried the monotonic time to `deadline` or `stop_requested()`
  // holds. Returns true when the time ran out without a stop.
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, monotonic_point deadline,
                  const std::function<bool()>& stop_requested) override;

  // Moves the system and the monotonic time forward together.
  void advance(duration step);
  // Sets the system time alone, as a user changing the computer's clock would.
  void set_system_now(time_point t);

  // Waits (in real time, a few seconds at the most) until exactly `waiters` threads are
  // blocked on this clock and each has seen the current time. Returns false on time-out.
  bool settle(std::size_t waiters);

 private:
  mutable std::mutex mutex_;
  time_point system_now_;
  monotonic_point monotonic_now_{};
  // For settle(): the advance count each waiting thread last saw.
  std::uint64_t advances_ = 0;
  std::map<std::thread::id, std::uint64_t> waiters_seen_;
};

// Makes `replacement` the current clock for its lifetime, then restores the system clock.
class scoped_clock {
 public:
  explicit scoped_clock(clock& replacement);
  ~scoped_clock();
  scoped_clock(const scoped_clock&) = delete;
  scoped_clock& operator=(const scoped_clock&) = delete;
};

}  // namespace zt::testing
