#include "engine/worker.h"

#include "core/clock.h"

namespace zt {

bool worker::wait_for_interval(duration interval) {
  std::unique_lock<std::mutex> lock(mutex);
  clock& time = current_clock();
  const auto deadline = deadline_after(time.monotonic_now(), interval);
  return time.wait_until(lock, wake, deadline, [this] { return stop.load(); });
}

void worker::request_stop() {
  {
    // Set under the mutex so that a worker between its stop check and its wait cannot miss
    // the wake-up and sleep through a whole interval at shutdown.
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  wake.notify_all();
}

}  // namespace zt
