// The windows of the client are not built yet: the console UI runs the user-interface core.
#include "ui/console_ui.h"

namespace zt {

std::unique_ptr<ui> create_platform_ui(config& settings, FocusManager& focus, ui_services services) {
  return std::make_unique<console_ui>(settings, focus, std::move(services));
}

}  // namespace zt
