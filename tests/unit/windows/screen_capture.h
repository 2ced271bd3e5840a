#pragma once
// A window's pixels as the screen shows them, for tests that check a window is really drawn.

#include <windows.h>

#include <set>

namespace zt::testing {

// The window's pixels at construction, as far as it lies on the screen, top row first.
class screen_capture {
 public:
  explicit screen_capture(HWND window);
  ~screen_capture();
  screen_capture(const screen_capture&) = delete;
  screen_capture& operator=(const screen_capture&) = delete;

  int width() const { return frame_.right - frame_.left; }
  int height() const { return frame_.bottom - frame_.top; }
  // The colours inside `area` (screen coordinates).
  std::set<COLORREF> colours(const RECT& area) const;
  // A bitmap file at `path` (a Windows path), for a look by eye.
  void save_bitmap(const char* path) const;

 private:
  RECT frame_{};
  BITMAPINFO format_{};
  void* bits_ = nullptr;
  HBITMAP picture_ = nullptr;
};

}  // namespace zt::testing
