#include "linux/x11_window_facts.h"

#include <algorithm>
#include <optional>

namespace zt {
namespace {

// Titles are read up to 1023 characters, as on the other desktops: 4 bytes a character at most.
constexpr std::uint32_t title_length_limit = 1024;  // in 32-bit units
constexpr std::uint32_t state_length_limit = 64;

xcb_get_property_cookie_t ask_property(x11_connection& connection, xcb_window_t window, xcb_atom_t property,
                                       xcb_atom_t type, std::uint32_t length) {
  return xcb_get_property(connection.get(), 0, window, property, type, 0, length);
}

x11_reply<xcb_get_property_reply_t> property_reply(x11_connection& connection, xcb_get_property_cookie_t cookie) {
  return x11_wait(connection, xcb_get_property_reply, cookie);
}

// The first 32-bit value of a property of format 32, when it has one.
bool first_value(const x11_reply<xcb_get_property_reply_t>& reply, std::uint32_t& value) {
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return false;
  value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return true;
}

std::string text_of(const x11_reply<xcb_get_property_reply_t>& reply) {
  if (!reply || reply->format != 8) return std::string();
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

bool holds_atom(const x11_reply<xcb_get_property_reply_t>& reply, xcb_atom_t atom) {
  if (!reply || reply->format != 32 || atom == XCB_ATOM_NONE) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, atom) != atoms + count;
}

// What the root window's properties say about the window in front.
struct foreground_answer {
  xcb_window_t window = XCB_WINDOW_NONE;
  bool sure = true;  // false: only the input focus could tell
};

foreground_answer read_foreground(x11_connection& connection, xcb_get_property_cookie_t active,
                                  xcb_get_property_cookie_t manager) {
  foreground_answer answer;
  std::uint32_t window = XCB_WINDOW_NONE;
  const bool has_active = first_value(property_reply(connection, active), window);
  std::uint32_t manager_window = XCB_WINDOW_NONE;
  const bool has_manager = first_value(property_reply(connection, manager), manager_window);
  // A window manager that keeps the property may have no window active (and then drop the
  // property); its own windows have the input focus then. Only without such a manager is the
  // input focus the best guess.
  answer.window = window;
  answer.sure = has_active || has_manager;
  return answer;
}

xcb_window_t focus_window(x11_connection& connection) {
  connection.count_round_trip();
  const auto focus = x11_wait(connection, xcb_get_input_focus_reply, xcb_get_input_focus(connection.get()));
  if (!focus || focus->focus == connection.root() || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
    return XCB_WINDOW_NONE;
  }
  return focus->focus;
}

xcb_get_property_cookie_t ask_active_window(x11_connection& connection) {
  return ask_property(connection, connection.root(), connection.atoms().net_active_window, XCB_ATOM_WINDOW, 1);
}

xcb_get_property_cookie_t ask_window_manager(x11_connection& connection) {
  return ask_property(connection, connection.root(), connection.atoms().net_supporting_wm_check, XCB_ATOM_WINDOW, 1);
}

xcb_get_property_cookie_t ask_pid(x11_connection& connection, xcb_window_t window) {
  return ask_property(connection, window, connection.atoms().net_wm_pid, XCB_ATOM_CARDINAL, 1);
}

long read_pid(x11_connection& connection, xcb_get_property_cookie_t cookie) {
  std::uint32_t pid = 0;
  return first_value(property_reply(connection, cookie), pid) ? static_cast<long>(pid) : 0;
}

struct title_questions {
  xcb_get_property_cookie_t utf8_name;
  xcb_get_property_cookie_t legacy_name;
  xcb_get_property_cookie_t owner;
  xcb_get_property_cookie_t state;
};

title_questions ask_title(x11_connection& connection, xcb_window_t window) {
  const x11_atoms& atoms = connection.atoms();
  return {ask_property(connection, window, atoms.net_wm_name, atoms.utf8_string, title_length_limit),
          ask_property(connection, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, title_length_limit),
          ask_property(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1),
          ask_property(connection, window, atoms.net_wm_state, XCB_ATOM_ATOM, state_length_limit)};
}

// Every reply is taken, even those not needed: xcb keeps a reply until it is.
x11_window_title read_title(x11_connection& connection, const title_questions& questions) {
  x11_window_title facts;
  facts.title = text_of(property_reply(connection, questions.utf8_name));
  const auto legacy = property_reply(connection, questions.legacy_name);
  if (facts.title.empty()) {
    // STRING is Latin-1; the other text types of WM_NAME are taken as they come.
    facts.title = legacy && legacy->type == XCB_ATOM_STRING ? latin1_to_utf8(text_of(legacy)) : text_of(legacy);
  }
  std::uint32_t owner_window = XCB_WINDOW_NONE;
  if (first_value(property_reply(connection, questions.owner), owner_window)) facts.transient_for = owner_window;
  facts.modal = holds_atom(property_reply(connection, questions.state), connection.atoms().net_wm_state_modal);
  return facts;
}

struct identity_questions {
  xcb_get_property_cookie_t pid;
  title_questions title;
};

identity_questions ask_identity(x11_connection& connection, xcb_window_t window) {
  return {ask_pid(connection, window), ask_title(connection, window)};
}

x11_window_identity read_identity(x11_connection& connection, const identity_questions& questions) {
  x11_window_identity identity;
  identity.pid = read_pid(connection, questions.pid);
  identity.title = read_title(connection, questions.title);
  return identity;
}

// Asks `ask` of the window in front, and of `likely` in the same round trip. Nothing is kept
// between calls: the id of a closed window may come back for another program's.
template <class Answer, class Ask, class Read>
x11_about_foreground<Answer> about_foreground(x11_connection& connection, xcb_window_t likely, Ask ask, Read read) {
  x11_about_foreground<Answer> front;
  if (!connection.usable()) return front;
  const auto active = ask_active_window(connection);
  const auto manager = ask_window_manager(connection);
  std::optional<decltype(ask(connection, likely))> about_likely;
  if (likely != XCB_WINDOW_NONE) about_likely = ask(connection, likely);
  connection.count_round_trip();
  const foreground_answer answer = read_foreground(connection, active, manager);
  std::optional<Answer> likely_answer;
  if (about_likely) likely_answer = read(connection, *about_likely);
  front.window = answer.sure ? answer.window : focus_window(connection);
  if (front.window == XCB_WINDOW_NONE) return front;
  if (likely_answer && front.window == likely) {
    front.answer = std::move(*likely_answer);
    return front;
  }
  const auto questions = ask(connection, front.window);
  connection.count_round_trip();
  front.answer = read(connection, questions);
  return front;
}

}  // namespace

x11_about_foreground<long> x11_foreground_pid(x11_connection& connection, xcb_window_t likely) {
  return about_foreground<long>(connection, likely, ask_pid, read_pid);
}

x11_about_foreground<x11_window_identity> x11_foreground_identity(x11_connection& connection, xcb_window_t likely) {
  return about_foreground<x11_window_identity>(connection, likely, ask_identity, read_identity);
}

x11_about_foreground<x11_window_title> x11_foreground_title(x11_connection& connection, xcb_window_t likely) {
  return about_foreground<x11_window_title>(connection, likely, ask_title, read_title);
}

x11_window_title x11_title_of(x11_connection& connection, xcb_window_t window) {
  if (window == XCB_WINDOW_NONE || !connection.usable()) return x11_window_title();
  const title_questions questions = ask_title(connection, window);
  connection.count_round_trip();
  return read_title(connection, questions);
}

std::string latin1_to_utf8(const std::string& latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xc0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  return utf8;
}

}  // namespace zt
