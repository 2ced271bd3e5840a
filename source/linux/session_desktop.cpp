#include "linux/session_desktop.h"

#include <iostream>
#include <string>

#include "core/debug_log.h"
#include "linux/no_display_desktop.h"
#include "linux/x11_connection.h"
#include "linux/x11_desktop.h"

namespace zt {
namespace {

std::shared_ptr<desktop> without_desktop(const std::string& reason) {
  const std::string message = reason + "; no activity is recorded";
  write_debug_log("[session_desktop] " + message, log_level::errors);
  std::cerr << "zentlow: " << message << "\n";
  return std::make_shared<no_display_desktop>();
}

}  // namespace

std::shared_ptr<desktop> session_desktop(const char* display) {
  if (display == nullptr || *display == '\0') return without_desktop("no X display (DISPLAY is not set)");
  std::shared_ptr<x11_connection> connection = x11_connection::open(display);
  if (!connection) return without_desktop("cannot open the X display " + std::string(display));
  write_debug_log("[session_desktop] X display " + std::string(display), log_level::lifetime);
  return std::make_shared<x11_desktop>(std::move(connection));
}

}  // namespace zt
