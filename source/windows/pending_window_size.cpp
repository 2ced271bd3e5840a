#include "windows/pending_window_size.h"

#include <cstdlib>

namespace zt {

namespace {

// The page rounds its inner size times the device pixel ratio; the client area is rounded too.
constexpr int acknowledge_tolerance = 4;

}  // namespace

void pending_window_size::cancel(HWND window) {
  KillTimer(window, fallback_timer);
  waiting_ = false;
}

bool pending_window_size::wait_for(HWND window, const screen_rect& frame, int client_width, int client_height) {
  if (!SetTimer(window, fallback_timer, fallback_ms, nullptr)) return false;
  waiting_ = true;
  frame_ = frame;
  client_width_ = client_width;
  client_height_ = client_height;
  return true;
}

bool pending_window_size::acknowledged_by(int page_width, int page_height) const {
  return waiting_ && std::abs(page_width - client_width_) <= acknowledge_tolerance &&
         std::abs(page_height - client_height_) <= acknowledge_tolerance;
}

std::optional<screen_rect> pending_window_size::take(HWND window) {
  KillTimer(window, fallback_timer);
  if (!waiting_) return std::nullopt;
  waiting_ = false;
  return frame_;
}

}  // namespace zt
