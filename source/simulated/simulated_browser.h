#pragma once
// What a simulated window offers for reading its web address: its accessibility tree, its
// child windows and its DDE server.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/browser_access.h"

namespace zt {

// One element of a window's accessibility tree. Shared, so that an element handed out stays
// valid when the window in front changes meanwhile.
struct simulated_element {
  long role = 0;
  std::uint32_t state = 0;
  std::optional<std::string> value;
  std::optional<std::string> name;
  std::vector<std::shared_ptr<simulated_element>> children;  // null: an entry that is not an element
  bool children_fail = false;                                // the list of children cannot be fetched
  bool replace_fails = false;                                // the element refuses to have its text replaced
};

struct simulated_child_window {
  window_handle handle = 0;  // given when its window is shown
  std::string class_name;
  std::string text;
  std::vector<simulated_child_window> children;
};

struct simulated_dde_server {
  enum class failure { none, initialization, connection, request };
  failure fails = failure::none;
  std::string reply;  // the bytes of the reply to a request
};

// What browsers read the address from in a window.
struct simulated_browser_parts {
  window_handle handle = 0;  // the window's own; given when it is shown
  // The window's accessibility tree and its owner's; null: none.
  std::shared_ptr<simulated_element> accessibility;
  std::shared_ptr<simulated_element> owner_accessibility;
  std::vector<simulated_child_window> child_windows;
  std::optional<simulated_dde_server> dde;  // none: no DDE server answers
};

// The parts as a window coming to the front shows them: with trees of its own, for the
// browser adapters to change, and with handles that no window had before.
simulated_browser_parts shown(const simulated_browser_parts& parts);

}  // namespace zt
