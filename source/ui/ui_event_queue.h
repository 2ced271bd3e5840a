#pragma once
// The bounded, thread-safe FIFO of UI events: a burst keeps only the newest events, so a
// stalled UI never makes the workers' memory grow.

#include <cstddef>
#include <deque>
#include <mutex>

#include "ui/ui_event.h"

namespace zt {

class ui_event_queue final : public ui_event_sink {
 public:
  static constexpr std::size_t capacity = 6;

  // Appends `event`, first dropping the oldest when the queue is full.
  void queue_event(ui_event event) override;
  // The oldest event, removed; a UI_EVENT_NONE event when the queue is empty.
  ui_event pop_event();

 private:
  std::mutex mutex_;
  std::deque<ui_event> events_;
};

}  // namespace zt
