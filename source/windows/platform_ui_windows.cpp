// A session that can show windows gets the Assistant window; a service's or a scheduled task's
// session, which has no interactive window station, runs the console UI, which logs what the
// windows would show.
#include <windows.h>

#include "core/paths.h"
#include "ui/console_ui.h"
#include "windows/windows_ui.h"

namespace zt {

namespace {

bool has_interactive_window_station() {
  USEROBJECTFLAGS flags{};
  return GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr) &&
         (flags.dwFlags & WSF_VISIBLE);
}

}  // namespace

std::unique_ptr<ui> create_platform_ui(config& settings, FocusManager& focus, ui_services services) {
  if (!has_interactive_window_station()) {
    return std::make_unique<console_ui>(settings, focus, std::move(services));
  }
  return std::make_unique<windows_ui>(settings, focus, std::move(services), program_directory());
}

}  // namespace zt
