#pragma once
// What the probe reads from the windows of an X server: the window in front, its process id
// and its title with what makes it a modal dialog.

#include <xcb/xcb.h>

#include <string>

#include "linux/x11_connection.h"

namespace zt {

struct x11_window_title {
  // UTF-8; empty when the window has none.
  std::string title;
  // The window this one is a dialog of; XCB_WINDOW_NONE when it is none.
  xcb_window_t transient_for = XCB_WINDOW_NONE;
  // Whether the window blocks input to transient_for.
  bool modal = false;
};

// What was learnt of the window in front: the window the window manager calls active (without
// a window manager that says so, the window with the input focus) and the answer about it.
// XCB_WINDOW_NONE and an empty answer when there is none or the server is gone.
template <class Answer>
struct x11_about_foreground {
  xcb_window_t window = XCB_WINDOW_NONE;
  Answer answer{};
};

// The process id (_NET_WM_PID; 0 when it has none) and the title of a window.
struct x11_window_identity {
  long pid = 0;
  x11_window_title title;
};

// The process id, the title, or both, of the window in front. Each asks about `likely`, the
// window in front when last asked, along with the question which window is in front: one round
// trip while it stays in front, two after a change.
x11_about_foreground<long> x11_foreground_pid(x11_connection& connection, xcb_window_t likely);
x11_about_foreground<x11_window_title> x11_foreground_title(x11_connection& connection, xcb_window_t likely);
x11_about_foreground<x11_window_identity> x11_foreground_identity(x11_connection& connection, xcb_window_t likely);

// The title of `window`: one round trip.
x11_window_title x11_title_of(x11_connection& connection, xcb_window_t window);

// Text in ISO Latin-1 (the type STRING of X properties) as UTF-8.
std::string latin1_to_utf8(const std::string& latin1);

}  // namespace zt
