#pragma once
// The queue of UI events: worker threads hand events to the main thread's tick, which takes
// one per tick. Only the newest six are kept.

#include <optional>
#include <string>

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

struct queued_alert {
  std::string text;
  // Announces the pause itself, so a pause that has begun does not silence it.
  bool shown_while_paused = false;
};

// The queue of alert texts, shown one per tick. Only the newest six are kept.
class alert_queue {
 public:
  static constexpr std::size_t capacity = 6;

  void queue_alert_message(queued_alert alert);
  std::optional<queued_alert> pop_alert();

 private:
  bounded_fifo<queued_alert, capacity> alerts_;
};

}  // namespace zt
