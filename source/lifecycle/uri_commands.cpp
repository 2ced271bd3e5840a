#include "lifecycle/uri_commands.h"

#include "lifecycle/activation.h"
#include "lifecycle/activation_uri.h"
#include "ui/ui.h"

namespace zt {

bool handle_zentlow_uri(const std::string& uri) {
  ui_event event;
  switch (classify_zentlow_uri(uri)) {
    case zentlow_uri_command::not_zentlow:
      return false;
    case zentlow_uri_command::ignored:
      return true;
    case zentlow_uri_command::activate:
      if (const std::string token = parse_activation_token(uri); !token.empty()) {
        activate_with_token(ui_instance(), token);
      }
      return true;
    case zentlow_uri_command::show_focus_session:
      event.type = UI_EVENT_SHOW_FOCUS_SESSION;
      break;
    case zentlow_uri_command::show_assistant:
      event.type = UI_EVENT_SHOW_ASSISTANT;
      break;
  }
  ui_instance().queue_event(std::move(event));
  return true;
}

}  // namespace zt
