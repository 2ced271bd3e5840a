/*
 * Wraps two bounded_fifo queues, one of UI events and one of alert texts, and logs the queue's
 * size after each push. pop_event turns an empty queue into a default UI_EVENT_NONE event, which
 * handle_event ignores.
 */
#include "ui/ui_event_queue.h"

#include <string>
#include <utility>

#include "core/debug_log.h"

namespace zt {

void ui_event_queue::queue_event(ui_event event) {
  // The type is read before the event is moved into the queue, so the log line never reads a
  // moved-from event.
  const std::int32_t type = event.type;
  events_.push(std::move(event), [type](std::size_t size) {
    write_debug_log("[ZTALERT] ui::queue_event(\"" + std::to_string(type) + "\") size is now: " + std::to_string(size),
                    log_level::user_interface);
  });
}

ui_event ui_event_queue::pop_event() {
  std::optional<ui_event> oldest = events_.pop();
  return oldest ? std::move(*oldest) : ui_event{};
}

void alert_queue::queue_alert_message(queued_alert alert) {
  write_debug_log("Join Meeting: Queued Alert Message", log_level::user3);
  const std::string logged = alert.text;
  alerts_.push(std::move(alert), [&logged](std::size_t size) {
    write_debug_log("[ZTALERT] ui::queue_alert_message(\"" + logged + "\") size is now: " + std::to_string(size),
                    log_level::user_interface);
  });
}

std::optional<queued_alert> alert_queue::pop_alert() { return alerts_.pop(); }

}  // namespace zt
