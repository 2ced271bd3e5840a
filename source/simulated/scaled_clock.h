#pragma once
// A clock that runs a fixed number of times faster than the real one, for soak runs of the
// client on a simulated desktop: hours of a scenario, with every worker's waits, pass in
// minutes. Both the system and the monotonic time start from the real ones and move `scale`
// seconds for every real second.

#include "core/clock.h"

namespace zt {

class scaled_clock final : public clock {
 public:
  // `scale`: simulated seconds per real second, more than 0.
  explicit scaled_clock(double scale);

  time_point system_now() const override;
  monotonic_point monotonic_now() const override;
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, monotonic_point deadline,
                  const std::function<bool()>& stop_requested) override;

 private:
  // Simulated seconds since this clock was made.
  double elapsed_seconds() const;

  const double scale_;
  const time_point system_start_;
  const monotonic_point monotonic_start_;
};

}  // namespace zt
