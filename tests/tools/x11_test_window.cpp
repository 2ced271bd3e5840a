// zentlow-x11-test-window: an X client whose windows the probe tests look at.
//
//   zentlow-x11-test-window --title T
//
// Shows a window titled T (as _NET_WM_NAME and WM_NAME, with its _NET_WM_PID) and prints
// "window ID" (decimal) once the window manager has taken it in. Then it follows the lines of its standard input:
//   title T    the window's UTF-8 title becomes T
//   legacy T   the window has only a WM_NAME of type STRING: T in ISO Latin-1
//   modal T    shows a modal dialog of the window, titled T, and prints "window ID" for it
//   tool T     the same, but a dialog that does not block the window
// and prints "ok" after each change has reached the server. It ends when its input closes.

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--title") != 0) {
    std::cerr << "usage: zentlow-x11-test-window --title T\n";
    return 2;
  }
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::cerr << "zentlow-x11-test-window: cannot open the display\n";
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_window_t main_window = show_window(root, argv[2], XCB_WINDOW_NONE, false);
  sync_with_server();
  std::cout << "window " << main_window << std::endl;

  for (std::string line; std::getline(std::cin, line);) {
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
