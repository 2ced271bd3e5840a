#pragma once
// A desktop of the test's own: Xvfb on a free display with openbox as its window manager, and
// test windows on it. DISPLAY is set only for the programs started here; this process talks
// to the server by its name. Everything started here is stopped by its id at the end.

#include <memory>
#include <string>
#include <vector>

#include "unit/linux/child_process.h"

namespace zt::testing {

// A window of the zentlow-x11-test-window program (see tests/tools/x11_test_window.cpp).
struct x11_test_window {
  std::unique_ptr<child_process> program;
  std::string id;  // the X window id in decimal
};

class x11_session {
 public:
  // Whether the programs a session needs are installed.
  static bool available();

  // Starts the server and the window manager, and waits (bounded) for both; throws when
  // either does not come up.
  x11_session();
  ~x11_session();
  x11_session(const x11_session&) = delete;
  x11_session& operator=(const x11_session&) = delete;

  // ":N"
  const std::string& display() const { return display_; }
  // The path of the test window program.
  static std::string window_program();

  // A new window of a new process titled `title`, with the program's further `options`.
  x11_test_window open_window(const std::string& title, const std::vector<std::string>& options = {});
  // Has the window manager bring the window with the decimal id `id` to the front, and waits
  // until it says the window is active.
  void activate(const std::string& id);
  // Runs an X client (xdotool, xset) against this display; true when it succeeded.
  bool run(std::vector<std::string> arguments);
  // Ends the X server at once, as a crash would.
  void kill_server();

 private:
  std::unique_ptr<child_process> server_;
  std::unique_ptr<child_process> window_manager_;
  std::string display_;
};

}  // namespace zt::testing
