#pragma once
// A window's pixels as the screen shows them, for tests that check what reaches the screen
// and save it for a look by eye.

#include <windows.h>

#include <set>

namespace zt::testing {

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
  // As a bitmap file at `path` (a Windows path).
  void save_bitmap(const char* path) const;

 private:
  RECT frame_{};
  BITMAPINFO format_{};
  void* bits_ = nullptr;
  HBITMAP picture_ = nullptr;
};

}  // namespace zt::testing
