#include "linux/x11_desktop.h"

#include <xcb/dpms.h>
#include <xcb/screensaver.h>

#include "linux/atspi_accessibility_tree.h"
#include "linux/session_accessibility_bus.h"
#include "linux/x11_connection.h"
#include "linux/nobody_at_the_screen.h"
#include "linux/x11_grabber.h"
#include "linux/x11_keyboard.h"

namespace zt {

x11_desktop::x11_desktop(std::shared_ptr<x11_connection> connection)
    : connection_(std::move(connection)), accessibility_(std::make_shared<atspi_accessibility_tree>(connection_)) {}

std::unique_ptr<grabber> x11_desktop::create_grabber(config& settings) {
  return std::make_unique<x11_grabber>(settings, connection_, create_grabber_factory(settings));
}

double x11_desktop::idle_seconds() {
  const screen_state state = read_screen();
  display_off_with_idle_.keep(state.display_off);
  return state.idle_seconds;
}

bool x11_desktop::display_off() {
  if (const std::optional<bool> kept = display_off_with_idle_.take()) return *kept;
  return read_screen().display_off;
}

bool x11_desktop::screen_gone() { return !connection_->usable(); }

x11_desktop::screen_state x11_desktop::read_screen() {
  if (!connection_->usable()) return {nobody_at_the_screen_idle_seconds, false};
  const bool saver = connection_->has_screensaver();
  const bool power = connection_->has_dpms();
  if (!saver && !power) return {};
  // Both questions go out before either answer is awaited.
  xcb_screensaver_query_info_cookie_t saver_question{};
  xcb_dpms_info_cookie_t power_question{};
  if (saver) saver_question = xcb_screensaver_query_info(connection_->get(), connection_->root());
  if (power) power_question = xcb_dpms_info(connection_->get());
  connection_->count_round_trip();
  screen_state state;
  if (saver) {
    const auto info = x11_wait(*connection_, xcb_screensaver_query_info_reply, saver_question);
    if (info) state.idle_seconds = info->ms_since_user_input / 1000.0;
    state.display_off = info && info->state == XCB_SCREENSAVER_STATE_ON;
  }
  if (power) {
    const auto info = x11_wait(*connection_, xcb_dpms_info_reply, power_question);
    state.display_off = state.display_off || (info && info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON);
  }
  // The question that finds the server gone already counts: a record started on that scan
  // would be one of "nothing in front".
  if (!connection_->usable()) return {nobody_at_the_screen_idle_seconds, false};
  return state;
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
