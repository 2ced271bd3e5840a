// zentlow-x11-test-window: an X client whose windows the probe tests look at.
//
//   zentlow-x11-test-window --title T [--print-typed]
//
// Shows a window titled T (as _NET_WM_NAME and WM_NAME, with its _NET_WM_PID) and prints
// "window ID" (decimal) once the window manager has taken it in. With --print-typed it prints
// "typed TEXT" each time Return is pressed in the window: TEXT is what the keys pressed since
// spelled (UTF-8) under the server's keymap at each press, with its Shift and level-3 state;
// keys pressed with Control held spell nothing. It follows the lines of its standard input:
//   title T    the window's UTF-8 title becomes T
//   legacy T   the window has only a WM_NAME of type STRING: T in ISO Latin-1
//   modal T    shows a modal dialog of the window, titled T, and prints "window ID" for it
//   tool T     the same, but a dialog that does not block the window
// and prints "ok" after each change has reached the server. It ends when its input closes.

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

xcb_connection_t* connection = nullptr;

xcb_atom_t atom(const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return value;
}

void set_property(xcb_window_t window, const char* name, xcb_atom_t type, std::uint8_t format,
                  const void* data, std::size_t count) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, format,
                      static_cast<std::uint32_t>(count), data);
}

void set_utf8_title(xcb_window_t window, const std::string& title) {
  set_property(window, "_NET_WM_NAME", atom("UTF8_STRING"), 8, title.data(), title.size());
  set_property(window, "WM_NAME", atom("UTF8_STRING"), 8, title.data(), title.size());
}

// UTF-8 text limited to Latin-1 characters, in Latin-1.
std::string latin1(const std::string& utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0xc0 && i + 1 < utf8.size()) {
      text += static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3f));
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

void set_legacy_title(xcb_window_t window, const std::string& title) {
  xcb_delete_property(connection, window, atom("_NET_WM_NAME"));
  const std::string text = latin1(title);
  set_property(window, "WM_NAME", XCB_ATOM_STRING, 8, text.data(), text.size());
}

// Waits (at most five seconds) until the window manager has taken `window` in: before that it
// ignores requests to activate it. A window manager still starting may miss the request to
// map it, so the window asks again every half second.
void wait_until_managed(xcb_window_t window) {
  const xcb_atom_t wm_state = atom("WM_STATE");
  for (int attempt = 1; attempt <= 500; ++attempt) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, wm_state, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    const bool managed = reply != nullptr && reply->type != XCB_ATOM_NONE;
    std::free(reply);
    if (managed) return;
    if (attempt % 50 == 0) {
      xcb_unmap_window(connection, window);
      xcb_map_window(connection, window);
      xcb_flush(connection);
    }
    usleep(10000);
  }
}

xcb_window_t show_window(xcb_window_t root, const std::string& title, xcb_window_t owner, bool modal) {
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  set_utf8_title(window, title);
  const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
  set_property(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32, &pid, 1);
  if (owner != XCB_WINDOW_NONE) {
    set_property(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, 32, &owner, 1);
    const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    set_property(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, 32, &type, 1);
    if (modal) {
      const xcb_atom_t state = atom("_NET_WM_STATE_MODAL");
      set_property(window, "_NET_WM_STATE", XCB_ATOM_ATOM, 32, &state, 1);
    }
  }
  xcb_map_window(connection, window);
  xcb_flush(connection);
  wait_until_managed(window);
  return window;
}

// Waits until the server has handled everything sent so far.
void sync_with_server() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

// Spells key presses under the keymap the server has at each press, so a layout switched
// during the test is followed without tracking its events.
class typed_text {
 public:
  typed_text() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
    device_ = xkb_x11_get_core_keyboard_device_id(connection);
  }
  ~typed_text() { xkb_context_unref(context_); }

  void key_pressed(const xcb_key_press_event_t& event) {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return;
    xkb_state* state = xkb_state_new(keymap);
    // An XKB-aware client's event state: the eight real modifiers (xkbcommon's first eight), and
    // the layout in bits 13 and 14.
    xkb_state_update_mask(state, event.state & 0xff, 0, 0, 0, 0, (event.state >> 13) & 3);
    if (xkb_state_key_get_one_sym(state, event.detail) == XKB_KEY_Return) {
      std::cout << "typed " << text_ << std::endl;
      text_.clear();
    } else if ((event.state & XCB_MOD_MASK_CONTROL) == 0) {
      char utf8[16] = {};
      xkb_state_key_get_utf8(state, event.detail, utf8, sizeof utf8);
      text_ += utf8;
    }
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
  }

 private:
  xkb_context* context_;
  std::int32_t device_ = -1;
  std::string text_;
};

// Takes in the window's events; false when the connection is gone.
bool handle_events(typed_text* typed) {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
    if (typed != nullptr && (event->response_type & 0x7f) == XCB_KEY_PRESS) {
      typed->key_pressed(*reinterpret_cast<xcb_key_press_event_t*>(event));
    }
    std::free(event);
  }
  return xcb_connection_has_error(connection) == 0;
}

// The next line of standard input, handling the window's events while waiting; false at its end.
bool next_line(std::string& pending, std::string& line, typed_text* typed) {
  for (;;) {
    const std::size_t end = pending.find('\n');
    if (end != std::string::npos) {
      line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return true;
    }
    // Waiting for replies may have queued events that the descriptor no longer announces.
    if (!handle_events(typed)) return false;
    pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {xcb_get_file_descriptor(connection), POLLIN, 0}};
    if (poll(sources, 2, -1) < 0) return false;
    if (sources[0].revents != 0) {
      char buffer[4096];
      const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
      if (count <= 0) return false;
      pending.append(buffer, static_cast<std::size_t>(count));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool print_typed = argc == 4 && std::strcmp(argv[3], "--print-typed") == 0;
  if ((argc != 3 && !print_typed) || std::strcmp(argv[1], "--title") != 0) {
    std::cerr << "usage: zentlow-x11-test-window --title T [--print-typed]\n";
    return 2;
  }
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::cerr << "zentlow-x11-test-window: cannot open the display\n";
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_window_t main_window = show_window(root, argv[2], XCB_WINDOW_NONE, false);
  std::unique_ptr<typed_text> typed;
  if (print_typed) {
    typed = std::make_unique<typed_text>();
    const std::uint32_t key_presses = XCB_EVENT_MASK_KEY_PRESS;
    xcb_change_window_attributes(connection, main_window, XCB_CW_EVENT_MASK, &key_presses);
  }
  sync_with_server();
  std::cout << "window " << main_window << std::endl;

  std::string pending;
  for (std::string line; next_line(pending, line, typed.get());) {
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (command == "title") {
      set_utf8_title(main_window, text);
    } else if (command == "legacy") {
      set_legacy_title(main_window, text);
    } else if (command == "modal" || command == "tool") {
      const xcb_window_t dialog = show_window(root, text, main_window, command == "modal");
      sync_with_server();
      std::cout << "window " << dialog << std::endl;
      continue;
    } else {
      std::cerr << "zentlow-x11-test-window: unknown command " << command << "\n";
      continue;
    }
    sync_with_server();
    std::cout << "ok" << std::endl;
  }
  xcb_disconnect(connection);
  return 0;
}
