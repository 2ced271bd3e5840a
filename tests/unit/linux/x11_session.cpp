#include "unit/linux/x11_session.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/eventually.h"

namespace zt::testing {
namespace {

// The session bus starts it when the accessibility bus is first asked for (at-spi2-core).
constexpr const char* accessibility_bus_launcher = "/usr/libexec/at-spi-bus-launcher";

bool on_path(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether the window manager of `display` has finished starting: it publishes its list of
// windows once it has taken in those that were there. A window mapped before that may stay
// unmanaged.
bool window_manager_running(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  bool running = false;
  if (!xcb_connection_has_error(connection)) {
    const char* name = "_NET_CLIENT_LIST";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
      xcb_get_property_reply_t* property = xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 0), nullptr);
      running = property != nullptr && property->type == XCB_ATOM_WINDOW;
      std::free(property);
    }
    std::free(atom);
  }
  xcb_disconnect(connection);
  return running;
}

}  // namespace

bool x11_session::available() { return on_path("Xvfb") && on_path("openbox") && on_path("xdotool") && on_path("xset"); }

bool x11_session::session_bus_available() {
  return on_path("dbus-daemon") && std::ifstream(accessibility_bus_launcher).good();
}

std::string x11_session::window_program() { return ZENTLOW_X11_TEST_WINDOW; }

x11_session::x11_session(const std::string& screen) {
  // -displayfd 1: the server picks a free display and prints its number once it listens. Two
  // servers starting at once can both clear the same stale lock file, and the loser ends with
  // "server already active" instead of trying the next display, so a start that names no
  // display is tried again after a pause.
  std::string number;
  for (int attempt = 1; number.empty() && attempt <= 5; ++attempt) {
    if (attempt > 1) std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
    server_ = std::make_unique<child_process>(std::vector<std::string>{
        "Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    number = server_->read_line();
  }
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;
  window_manager_ = std::make_unique<child_process>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                    std::vector<std::string>{"DISPLAY=" + display_});
  if (!eventually([this] { return window_manager_running(display_); })) {
    throw std::runtime_error("openbox did not start on " + display_);
  }
}

x11_session::~x11_session() {
  session_bus_.reset();
  window_manager_.reset();
  server_.reset();
}

const std::string& x11_session::start_session_bus() {
  // The bus hands DISPLAY on to the accessibility bus's launcher, which names its socket after
  // the display: buses of parallel sessions stay apart.
  session_bus_ = std::make_unique<child_process>(
      std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
      std::vector<std::string>{"DISPLAY=" + display_});
  session_bus_address_ = session_bus_->read_line();
  if (session_bus_address_.empty()) throw std::runtime_error("the session bus did not start");
  return session_bus_address_;
}

std::vector<std::string> x11_session::environment() const {
  std::vector<std::string> variables{"DISPLAY=" + display_};
  if (!session_bus_address_.empty()) variables.push_back("DBUS_SESSION_BUS_ADDRESS=" + session_bus_address_);
  return variables;
}

std::unique_ptr<child_process> x11_session::start(const std::vector<std::string>& arguments) {
  return std::make_unique<child_process>(arguments, environment());
}

x11_test_window x11_session::open_window(const std::string& title, const std::vector<std::string>& options) {
  x11_test_window window;
  std::vector<std::string> arguments{window_program(), "--title", title};
  arguments.insert(arguments.end(), options.begin(), options.end());
  window.program = start(arguments);
  const std::string line = window.program->read_line();
  if (line.rfind("window ", 0) != 0) throw std::runtime_error("the test window did not show: " + line);
  window.id = line.substr(std::strlen("window "));
  return window;
}

void x11_session::activate(const std::string& id) {
  // --sync: back once the window manager reports the window active; bounded should it never.
  if (!run({"timeout", "5", "xdotool", "windowactivate", "--sync", id})) {
    throw std::runtime_error("xdotool could not activate " + id);
  }
}

bool x11_session::run(std::vector<std::string> arguments) {
  return run_to_end(arguments, environment());
}

void x11_session::kill_server() {
  const pid_t pid = server_->pid();
  server_->stop(SIGKILL);
  // A killed server leaves its lock file and socket behind; later servers would have to clear
  // them, which is where two of them starting at once can collide. Only while the lock still
  // names the killed server are they its own.
  const std::string number = display_.substr(1);
  const std::string lock = "/tmp/.X" + number + "-lock";
  std::ifstream lock_file(lock);
  pid_t owner = 0;
  if (lock_file >> owner && owner == pid) {
    std::remove(("/tmp/.X11-unix/X" + number).c_str());
    std::remove(lock.c_str());
  }
}

}  // namespace zt::testing
