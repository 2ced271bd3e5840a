#include "ui/ui.h"

#include <utility>

#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "focus/focus_manager.h"

namespace zt {

int ui::event_handler() {
  // The tick's other steps (tray, status line, alerts) hang here as the UI core grows.
  const ui_event event = pop_event();
  if (event.type == UI_EVENT_UGS) {
    if (event.ugs) {
      handle_ugs_event(*event.ugs);
    } else {
      write_debug_log("[ui::event_handler] Received UI_EVENT_UGS with null ugs value.",
                      log_level::errors | log_level::user_interface);
    }
  }
  return 0;
}

void ui::handle_ugs_event(const ZIRudo::Network::API::UserGlobalState& ugs) {
  if (now() < config::instance().paused_until.load()) {
    write_debug_log("[ui::handle_ugs_event] Not starting Stillhour because Zentlow is paused.",
                    log_level::user_interface | log_level::network);
    return;
  }
  FocusManager::instance().respondToUGS(ugs);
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
