#pragma once
// The queue of UI events: worker threads hand events to the main thread's tick, which takes
// one per tick. Only the newest six are kept.

#include "ui/bounded_fifo.h"
#include "ui/ui_event.h"

namespace zt {

class ui_event_queue final : public ui_event_sink {
 public:
  static constexpr std::size_t capacity = 6;

  void queue_event(ui_event event) override;
  // The oldest event, removed; a UI_EVENT_NONE event when the queue is empty.
  ui_event pop_event();

 private:
  bounded_fifo<ui_event, capacity> events_;
};

// The queue of alert texts, shown one per tick. Only the newest six are kept.
class alert_queue {
 public:
  static constexpr std::size_t capacity = 6;

  void queue_alert_message(std::string text);
  std::optional<std::string> pop_alert();

 private:
  bounded_fifo<std::string, capacity> alerts_;
};

}  // namespace zt
