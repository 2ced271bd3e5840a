#pragma once
// The clock seam: production reads the system and monotonic clocks; tests install a
// manual clock so that hours of activity run in milliseconds.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "core/time_utils.h"

namespace zt {

class clock {
 public:
  using monotonic_point = std::chrono::steady_clock::time_point;

  virtual ~clock() = default;

  virtual time_point system_now() const = 0;
  virtual monotonic_point monotonic_now() const = 0;

  // Waits on `cv` (whose mutex `lock` holds) until `deadline` has passed on this clock
  // or `stop_requested()` is true. Returns true when the time ran out without a stop.
  virtual bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          monotonic_point deadline, const std::function<bool()>& stop_requested) = 0;
};

class system_clock final : public clock {
 public:
  time_point system_now() const override;
  monotonic_point monotonic_now() const override;
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                  monotonic_point deadline, const std::function<bool()>& stop_requested) override;
};

// The clock every component uses. Defaults to the system clock.
clock& current_clock();
// Installs `replacement` (nullptr restores the system clock). Tests only; call it while no
// worker thread runs.
void set_current_clock(clock* replacement);

// Shorthand for current_clock().system_now().
time_point now();

// deadline = from + interval, saturating at the clock's largest value; an interval of zero
// or less gives `from`.
clock::monotonic_point deadline_after(clock::monotonic_point from, duration interval);

// Blocks the calling thread for `interval` on the current clock.
void pause_for(duration interval);

}  // namespace zt
