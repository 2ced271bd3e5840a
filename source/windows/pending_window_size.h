#pragma once
// A grown size the Assistant window takes only once the page has laid itself out for it: the
// browser control grows first, inside the old window, and the window follows when the page
// acknowledges the size or, when it stays silent, after a short fallback timer. So the user never
// sees an area the page has not painted yet.

#include <windows.h>

#include <optional>

#include "ui/assistant_window_geometry.h"

namespace zt {

class pending_window_size {
 public:
  // The window's timer that commits a size the page did not acknowledge.
  static constexpr UINT_PTR fallback_timer = 3;
  static constexpr UINT fallback_ms = 120;

  // Forgets any waiting size: a newer request replaces it.
  void cancel(HWND window);
  // Waits for the page to report a `client_width` x `client_height` client area (device pixels)
  // before `frame` is committed. False when the fallback timer could not be started.
  bool wait_for(HWND window, const screen_rect& frame, int client_width, int client_height);
  // True when a size waits and the page's reported size is within a few device pixels of it.
  bool acknowledged_by(int page_width, int page_height) const;
  // The waiting frame, taken (and the timer stopped); none when no size waits.
  std::optional<screen_rect> take(HWND window);

 private:
  bool waiting_ = false;
  screen_rect frame_;
  int client_width_ = 0;
  int client_height_ = 0;
};

}  // namespace zt
