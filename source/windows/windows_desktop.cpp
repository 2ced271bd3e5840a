#include "windows/windows_desktop.h"

#include <windows.h>

#include <cstdio>

#include "core/debug_log.h"
#include "windows/display_power_state.h"
#include "windows/windows_browser_access.h"
#include "windows/windows_error_text.h"
#include "windows/windows_grabber.h"
#include "windows/windows_open_page.h"

namespace zt {

std::unique_ptr<grabber> windows_desktop::create_grabber(config& settings) {
  return std::make_unique<windows_grabber>(settings, create_grabber_factory(settings));
}

double windows_desktop::idle_seconds() {
  LASTINPUTINFO last_input{};
  last_input.cbSize = sizeof(last_input);
  if (!GetLastInputInfo(&last_input)) {
    write_debug_log("[windows_system]GetLastInputInfo failed: " + windows_error_text(GetLastError()), log_level::debug);
    return 0;
  }
  // Both are 32-bit millisecond ticks: the unsigned difference stays right across the wrap
  // every 49.7 days.
  const DWORD idle_ms = GetTickCount() - last_input.dwTime;
  const double seconds = idle_ms / 1000.0;
  char text[64];
  std::snprintf(text, sizeof(text), "%f", seconds);
  write_debug_log(std::string("[windows_system]idle time: ") + text, log_level::debug);
  return seconds;
}

bool windows_desktop::display_off() { return display_powered_off(); }

bool windows_desktop::open_url(const std::string& url) { return open_page(url); }

bool windows_desktop::open_folder(const std::string& path) { return open_folder_in_explorer(path); }

browser_access windows_desktop::browsers() { return windows_browser_access(); }

}  // namespace zt
