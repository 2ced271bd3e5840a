#include "lifecycle/uri_commands.h"

#include "core/debug_log.h"
#include "lifecycle/activation_uri.h"
#include "ui/ui.h"

namespace zt {

void handle_zentlow_uri(const std::string& uri) {
  ui_event event;
  switch (classify_zentlow_uri(uri)) {
    case zentlow_uri_command::show_focus_session:
      event.type = UI_EVENT_SHOW_FOCUS_SESSION;
      break;
    case zentlow_uri_command::show_assistant:
      event.type = UI_EVENT_SHOW_ASSISTANT;
      break;
    case zentlow_uri_command::activate:
      // Signing in with the token comes with the Assistant's sign-in flow.
      write_debug_log("[handle_zentlow_uri] sign-in by URI is not available yet: " + uri, log_level::errors);
      return;
    case zentlow_uri_command::ignored:
    case zentlow_uri_command::not_zentlow:
      return;
  }
  ui_instance().queue_event(std::move(event));
}

}  // namespace zt
