#include "ui/ui.h"

#include <utility>

namespace zt {

int ui::event_handler() {
  // The tick's steps (queued events, tray, status line, alerts) hang here as the UI core grows.
  return 0;
}

void ui::queue_event(ui_event event) { events_.queue_event(std::move(event)); }

ui_event ui::pop_event() { return events_.pop_event(); }

ui& ui_instance() {
  static const std::unique_ptr<ui> instance = [] {
    std::unique_ptr<ui> created = create_platform_ui();
    created->InitInstance();
    return created;
  }();
  return *instance;
}

}  // namespace zt
