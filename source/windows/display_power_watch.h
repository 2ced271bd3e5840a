#pragma once
// Follows the console display's power state through the power-setting notification a window
// registers for, and publishes it for the scanner (display_power_state.h).

#include <windows.h>

namespace zt {

class display_power_watch {
 public:
  display_power_watch() = default;
  ~display_power_watch() { stop(); }
  display_power_watch(const display_power_watch&) = delete;
  display_power_watch& operator=(const display_power_watch&) = delete;

  // `window` receives WM_POWERBROADCAST for the display state from now on.
  void start(HWND window);
  void stop();
  // A WM_POWERBROADCAST of the window: true when it was the display's state.
  bool on_power_broadcast(WPARAM event, LPARAM setting);

 private:
  HPOWERNOTIFY registration_ = nullptr;
};

}  // namespace zt
