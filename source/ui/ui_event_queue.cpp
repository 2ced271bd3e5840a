#include "ui/ui_event_queue.h"

#include <string>
#include <utility>

#include "core/debug_log.h"

namespace zt {

void ui_event_queue::queue_event(ui_event event) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (events_.size() >= capacity) events_.pop_front();
  const std::int32_t type = event.type;
  events_.push_back(std::move(event));
  write_debug_log("[ZTALERT] ui::queue_event(\"" + std::to_string(type) + "\") size is now: " +
                      std::to_string(events_.size()),
                  log_level::user_interface);
}

ui_event ui_event_queue::pop_event() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (events_.empty()) return ui_event{};
  ui_event oldest = std::move(events_.front());
  events_.pop_front();
  return oldest;
}

}  // namespace zt
