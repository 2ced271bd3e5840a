#include "linux/x11_connection.h"

#include <xcb/dpms.h>
#include <xcb/screensaver.h>

#include <array>
#include <cstring>

#include "core/debug_log.h"

namespace zt {
namespace {

bool extension_present(xcb_connection_t* connection, xcb_extension_t* extension) {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, extension);
  return data != nullptr && data->present;
}

xcb_screen_t* screen_of(xcb_connection_t* connection, int screen_number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; screens.rem > 0 && i < screen_number; ++i) xcb_screen_next(&screens);
  return screens.rem > 0 ? screens.data : nullptr;
}

}  // namespace

std::unique_ptr<x11_connection> x11_connection::open(const std::string& display) {
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(display.c_str(), &screen_number);
  if (xcb_connection_has_error(connection) || !screen_of(connection, screen_number)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<x11_connection>(new x11_connection(connection, screen_number, display));
}

x11_connection::x11_connection(xcb_connection_t* connection, int screen_number, std::string display)
    : connection_(connection), display_(std::move(display)) {
  root_ = screen_of(connection_, screen_number)->root;
  // All questions go out before the first answer is awaited: one round trip for the lot.
  xcb_prefetch_extension_data(connection_, &xcb_screensaver_id);
  xcb_prefetch_extension_data(connection_, &xcb_dpms_id);
  struct wanted_atom {
    const char* name;
    xcb_atom_t* slot;
  };
  const std::array<wanted_atom, 7> wanted{{{"_NET_ACTIVE_WINDOW", &atoms_.net_active_window},
                                           {"_NET_SUPPORTING_WM_CHECK", &atoms_.net_supporting_wm_check},
                                           {"_NET_WM_PID", &atoms_.net_wm_pid},
                                           {"_NET_WM_NAME", &atoms_.net_wm_name},
                                           {"_NET_WM_STATE", &atoms_.net_wm_state},
                                           {"_NET_WM_STATE_MODAL", &atoms_.net_wm_state_modal},
                                           {"UTF8_STRING", &atoms_.utf8_string}}};
  std::array<xcb_intern_atom_cookie_t, wanted.size()> cookies{};
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    cookies[i] = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(wanted[i].name)),
                                 wanted[i].name);
  }
  count_round_trip();
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (auto reply = x11_wait(*this, xcb_intern_atom_reply, cookies[i])) *wanted[i].slot = reply->atom;
  }
  has_screensaver_ = extension_present(connection_, &xcb_screensaver_id);
  has_dpms_ = extension_present(connection_, &xcb_dpms_id);
}

x11_connection::~x11_connection() { xcb_disconnect(connection_); }

bool x11_connection::usable() {
  const int error = xcb_connection_has_error(connection_);
  if (error == 0) return true;
  if (!loss_logged_.exchange(true)) {
    write_debug_log("[x11_connection] Lost the connection to the X server (xcb error " + std::to_string(error) +
                        "); nothing is in front from now on",
                    log_level::errors);
  }
  return false;
}

}  // namespace zt
