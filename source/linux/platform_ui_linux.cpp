// The Assistant window, tray and dialogs on GTK where a display can be opened; the console UI
// where none can, or where ZENTLOW_UI=console asks for a run without windows.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "core/debug_log.h"
#include "linux/gtk_display.h"
#include "linux/gtk_ui.h"

namespace zt {

std::unique_ptr<ui> create_platform_ui(config& settings, FocusManager& focus, ui_services services) {
  const char* choice = std::getenv("ZENTLOW_UI");
  if (choice && std::strcmp(choice, "console") == 0) {
    return std::make_unique<console_ui>(settings, focus, std::move(services));
  }
  // Without a display named GTK has nothing to open; it is not started at all then.
  const bool display_named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display_named || !open_gtk_display()) {
    const char* const fallback = "Zentlow: no display could be opened; running without windows (console UI).";
    write_debug_log(std::string("[platform_ui] ") + fallback, log_level::always);
    std::cerr << fallback << std::endl;
    return std::make_unique<console_ui>(settings, focus, std::move(services));
  }
  return std::make_unique<gtk_ui>(settings, focus, std::move(services));
}

}  // namespace zt
