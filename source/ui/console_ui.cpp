#include "ui/console_ui.h"

#include <algorithm>

#include "core/clock.h"
#include "lifecycle/uri_handoff.h"

namespace zt {

int console_ui::run_message_loop() {
  clock& time = current_clock();
  const auto tick_interval = std::chrono::milliseconds(tick_interval_ms);
  const auto poll_interval = std::chrono::milliseconds(uri_poll_interval_ms);
  auto next_tick = time.monotonic_now();
  auto next_poll = next_tick;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      time.wait_until(lock, wake_, std::min(next_tick, next_poll), [this] { return quit_requested_; });
      if (quit_requested_) return 0;
    }
    const auto current = time.monotonic_now();
    if (current >= next_tick) {
      if (const int result = event_handler(); result != 0) return result;
      next_tick = current + tick_interval;
    }
    if (current >= next_poll) {
      poll_uri_buffer();
      next_poll = current + poll_interval;
    }
  }
}

void console_ui::quit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_requested_ = true;
  }
  wake_.notify_all();
}

}  // namespace zt
