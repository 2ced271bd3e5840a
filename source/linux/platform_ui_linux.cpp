// The Assistant window on GTK where a display can be opened; the console UI otherwise, and
// where ZENTLOW_UI=console asks for it (headless runs on a display that has other uses).
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "core/debug_log.h"
#include "linux/gtk_ui.h"

namespace zt {

std::unique_ptr<ui> create_platform_ui(config& settings, FocusManager& focus, ui_services services) {
  const char* choice = std::getenv("ZENTLOW_UI");
  if (choice && std::strcmp(choice, "console") == 0) {
    write_debug_log("[platform_ui] console UI, as ZENTLOW_UI asks", log_level::always);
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
