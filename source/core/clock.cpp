#include "core/clock.h"

#include <algorithm>
#include <atomic>
#include <ratio>

namespace zt {
namespace {

using tick_duration = std::chrono::duration<std::int64_t, std::ratio<1, ticks_per_second>>;

std::atomic<clock*> installed_clock{nullptr};

system_clock& default_clock() {
  // Never destroyed: destructors of other statics may still ask for the time.
  static system_clock* const instance = new system_clock();
  return *instance;
}

}  // namespace

time_point system_clock::system_now() const {
  return std::chrono::duration_cast<tick_duration>(std::chrono::system_clock::now().time_since_epoch()).count();
}

clock::monotonic_point system_clock::monotonic_now() const { return std::chrono::steady_clock::now(); }

bool system_clock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, monotonic_point deadline,
                              const std::function<bool()>& stop_requested) {
  return !cv.wait_until(lock, deadline, stop_requested);
}

clock& current_clock() {
  clock* installed = installed_clock.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : default_clock();
}

void set_current_clock(clock* replacement) { installed_clock.store(replacement, std::memory_order_release); }

time_point now() { return current_clock().system_now(); }

clock::monotonic_point deadline_after(clock::monotonic_point from, duration interval) {
  using monotonic_duration = clock::monotonic_point::duration;
  if (interval <= 0) return from;
  // Room and interval are compared in ticks, the coarser unit, so the check cannot overflow;
  // rounding `from` up keeps the room a safe under-estimate.
  const tick_duration largest_step = std::chrono::duration_cast<tick_duration>(monotonic_duration::max());
  const tick_duration room = largest_step - std::chrono::ceil<tick_duration>(from.time_since_epoch());
  tick_duration remaining{interval};
  if (remaining > room) return clock::monotonic_point::max();
  // Below the clock's epoch the room exceeds what one step can convert; add in two steps.
  clock::monotonic_point deadline = from;
  while (remaining > tick_duration::zero()) {
    const tick_duration step = std::min(remaining, largest_step);
    deadline += std::chrono::duration_cast<monotonic_duration>(step);
    remaining -= step;
  }
  return deadline;
}

void pause_for(duration interval) {
  std::mutex mutex;
  std::condition_variable never_notified;
  std::unique_lock<std::mutex> lock(mutex);
  clock& timer = current_clock();
  timer.wait_until(lock, never_notified, deadline_after(timer.monotonic_now(), interval), [] { return false; });
}

}  // namespace zt
