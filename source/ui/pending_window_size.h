#pragma once
// A grown size the Assistant window takes only once the page has laid itself out for it: the
// browser control grows first, inside the old window, and the window follows when the page
// acknowledges the size or, when it stays silent, after a short fallback timer (the platform's,
// which calls take()). So the user never sees an area the page has not painted yet.

#include <optional>
#include <string>
#include <utility>

#include "ui/assistant_window_geometry.h"

namespace zt {

// The size in device pixels that the page's "resize_frame_ready" message reports (0 for a
// member that is missing or not an int); none for any other message.
std::optional<std::pair<int, int>> resize_frame_ready_size(const std::string& page_message);

class pending_window_size {
 public:
  // How long the window waits for the page before it takes the size anyway.
  static constexpr unsigned fallback_ms = 120;

  // Forgets any waiting size: a newer request replaces it.
  void cancel() { waiting_ = false; }
  bool waiting() const { return waiting_; }
  // Waits for the page to report a `client_width` x `client_height` client area (device pixels)
  // before `frame` is committed.
  void wait_for(const screen_rect& frame, int client_width, int client_height);
  // True when a size waits and the page's reported size is within a few device pixels of it.
  bool acknowledged_by(int page_width, int page_height) const;
  // The waiting frame, taken; none when no size waits.
  std::optional<screen_rect> take();

 private:
  bool waiting_ = false;
  screen_rect frame_;
  int client_width_ = 0;
  int client_height_ = 0;
};

}  // namespace zt
