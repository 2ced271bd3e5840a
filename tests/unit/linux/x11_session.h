#pragma once
// A desktop of the test's own: Xvfb on a free display with openbox as its window manager, test
// windows on it, and on demand a session bus (whose accessibility bus starts when first asked
// for). DISPLAY and the bus address are set only for the programs started here; this process
// talks to the server by its name. Everything started here is stopped by its id at the end.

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
  // Whether those of a session bus with its accessibility bus are.
  static bool session_bus_available();

  // Starts the server with a `screen` ("WIDTHxHEIGHTxDEPTH") and the window manager, and waits
  // (bounded) for both; throws when either does not come up.
  explicit x11_session(const std::string& screen = "320x240x24");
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

  // Starts the session bus; its address ("unix:path=..."). Throws when it does not start.
  const std::string& start_session_bus();
  // Starts `arguments` with this desktop's variables (DISPLAY, and the session bus's address
  // once there is one).
  std::unique_ptr<child_process> start(const std::vector<std::string>& arguments);

 private:
  std::vector<std::string> environment() const;

  std::unique_ptr<child_process> server_;
  std::unique_ptr<child_process> window_manager_;
  // Started after the server, stopped before it; the accessibility bus's launcher ends with it.
  std::unique_ptr<child_process> session_bus_;
  std::string display_;
  std::string session_bus_address_;
};

}  // namespace zt::testing
