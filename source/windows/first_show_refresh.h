#pragma once
// The Assistant page cache refreshed from the service the first time the window shows, on a
// thread of its own so that the window shows at once. A failed refresh reaches the window only
// as a posted message, which the window answers with the inline load error page.

#include <windows.h>

#include <functional>
#include <thread>

namespace zt {

// Posted to the Assistant window: show the load error page.
constexpr UINT show_load_error_page_message = WM_APP + 0x64;

class first_show_refresh {
 public:
  first_show_refresh() = default;
  // Waits for a refresh still running: at program exit the download must not outlive the
  // configuration and network layer it uses.
  ~first_show_refresh();
  first_show_refresh(const first_show_refresh&) = delete;
  first_show_refresh& operator=(const first_show_refresh&) = delete;

  // Runs `refresh` on the refresh thread and logs its outcome; when it fails, posts
  // show_load_error_page_message to `window` (harmless when the window is gone by then).
  void start(std::function<bool()> refresh, HWND window);

 private:
  std::thread thread_;
};

}  // namespace zt
