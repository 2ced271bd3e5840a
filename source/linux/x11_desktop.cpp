#include "linux/x11_desktop.h"

#include <xcb/dpms.h>
#include <xcb/screensaver.h>

#include "linux/atspi_accessibility_tree.h"
#include "linux/session_accessibility_bus.h"
#include "linux/x11_connection.h"
#include "linux/x11_grabber.h"
#include "linux/x11_keyboard.h"

namespace zt {

x11_desktop::x11_desktop(std::shared_ptr<x11_connection> connection)
    : connection_(std::move(connection)), accessibility_(std::make_shared<atspi_accessibility_tree>(connection_)) {}

std::unique_ptr<grabber> x11_desktop::create_grabber(config& settings) {
  return std::make_unique<x11_grabber>(settings, connection_, create_grabber_factory(settings));
}

double x11_desktop::idle_seconds() {
  if (!connection_->has_screensaver() || !connection_->usable()) return 0;
  connection_->count_round_trip();
  const auto info = x11_wait(*connection_, xcb_screensaver_query_info_reply,
                             xcb_screensaver_query_info(connection_->get(), connection_->root()));
  return info ? info->ms_since_user_input / 1000.0 : 0;
}

bool x11_desktop::display_off() {
  if ((!connection_->has_screensaver() && !connection_->has_dpms()) || !connection_->usable()) return false;
  // Both questions go out before either answer is awaited.
  xcb_screensaver_query_info_cookie_t saver{};
  xcb_dpms_info_cookie_t power{};
  if (connection_->has_screensaver()) saver = xcb_screensaver_query_info(connection_->get(), connection_->root());
  if (connection_->has_dpms()) power = xcb_dpms_info(connection_->get());
  connection_->count_round_trip();
  bool off = false;
  if (connection_->has_screensaver()) {
    const auto info = x11_wait(*connection_, xcb_screensaver_query_info_reply, saver);
    off = info && info->state == XCB_SCREENSAVER_STATE_ON;
  }
  if (connection_->has_dpms()) {
    const auto info = x11_wait(*connection_, xcb_dpms_info_reply, power);
    off = off || (info && info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON);
  }
  return off;
}

browser_access x11_desktop::browsers() {
  browser_access access;
  access.accessibility = accessibility_;
  access.keys = x11_keyboard::open(connection_->display());
  return access;
}

void x11_desktop::starting_web_capture() {
  std::call_once(accessibility_switch_, [] { switch_on_session_accessibility(); });
}

bool x11_desktop::open_url(const std::string& url) { return handler_.open_url(url); }

bool x11_desktop::open_folder(const std::string& path) { return handler_.open_folder(path); }

}  // namespace zt
