#pragma once
// The Windows user interface's debug-log lines and the window facts they and the layout share.

#include <windows.h>

#include <sstream>
#include <string>

#include "core/debug_log.h"

namespace zt {

inline void log_ui(const std::string& line) { write_debug_log(line, log_level::user_interface); }
inline void log_ui_error(const std::string& line) { write_debug_log(line, log_level::errors); }
// A failed call the user does not see.
inline void log_ui_warning(const std::string& line) {
  write_debug_log(line, log_level::user_interface | log_level::errors);
}

// A window or module handle as the log lines show it.
inline std::string handle_text(const void* handle) {
  std::ostringstream text;
  text << handle;
  return text.str();
}

// The window's DPI; 96 when the system cannot say.
inline UINT window_dpi(HWND window) {
  const UINT dpi = GetDpiForWindow(window);
  return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace zt
