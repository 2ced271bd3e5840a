#include "simulated/scaled_clock.h"

#include <cmath>

namespace zt {
namespace {

using real_clock = std::chrono::steady_clock;
using real_seconds = std::chrono::duration<double>;

// Beyond this many simulated seconds a deadline counts as never: it would overflow the clock.
constexpr double farthest_deadline_seconds = 1e9;

}  // namespace

scaled_clock::scaled_clock(double scale)
    : scale_(scale), system_start_(system_clock().system_now()), monotonic_start_(real_clock::now()) {}

double scaled_clock::elapsed_seconds() const {
  return real_seconds(real_clock::now() - monotonic_start_).count() * scale_;
}

time_point scaled_clock::system_now() const {
  return system_start_ + std::llround(elapsed_seconds() * static_cast<double>(ticks_per_second));
}

clock::monotonic_point scaled_clock::monotonic_now() const {
  return monotonic_start_ + std::chrono::duration_cast<real_clock::duration>(real_seconds(elapsed_seconds()));
}

bool scaled_clock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                              monotonic_point deadline, const std::function<bool()>& stop_requested) {
  const double simulated = real_seconds(deadline - monotonic_start_).count();
  if (simulated > farthest_deadline_seconds) {
    cv.wait(lock, stop_requested);
    return false;
  }
  const real_clock::time_point real_deadline =
      monotonic_start_ + std::chrono::duration_cast<real_clock::duration>(real_seconds(simulated / scale_));
  return !cv.wait_until(lock, real_deadline, stop_requested);
}

}  // namespace zt
