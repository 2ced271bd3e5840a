// The Assistant window on GTK where ZENTLOW_UI=gtk asks for it and a display can be opened; the
// console UI otherwise. The window is not the default yet: with it running, a blocked site's
// address bar in Chromium was not replaced (cause not yet found), and the tray is not yet the
// window's.
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "core/debug_log.h"
#include "linux/gtk_ui.h"

namespace zt {

std::unique_ptr<ui> create_platform_ui(config& settings, FocusManager& focus, ui_services services) {
  const char* choice = std::getenv("ZENTLOW_UI");
  if (!choice || std::strcmp(choice, "gtk") != 0) {
    return std::make_unique<console_ui>(settings, focus, std::move(services));
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* const fallback = "Zentlow: no display could be opened; running without windows (console UI).";
    write_debug_log(std::string("[platform_ui] ") + fallback, log_level::always);
    std::cerr << fallback << std::endl;
    return std::make_unique<console_ui>(settings, focus, std::move(services));
  }
  return std::make_unique<gtk_ui>(settings, focus, std::move(services));
}

}  // namespace zt
