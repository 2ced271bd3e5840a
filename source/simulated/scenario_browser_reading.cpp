/*
 * Reads the browser members of a scenario window: accessibility trees of elements, trees of child
 * windows, and a DDE server. The two tree readers recurse and carry a tree_position whose level
 * grows by one per step down and is checked against deepest_tree before a node is read, so a tree
 * that is too deep is refused with the path of its root member. Each node goes through
 * require_object first, so unknown members fail before any value is read. JSON nulls among an
 * element's children become null entries.
 */
#include "simulated/scenario_browser_reading.h"

#include <limits>

#include "simulated/scenario_parsing.h"

namespace zt::scenario_reading {
namespace {

// Where a tree is read: the path of its root member and the level of the node at hand.
struct tree_position {
  // A reference to the caller's path; the public readers pass their own `where`, which outlives
  // the whole recursive read.
  const std::string& root;
  int level;  // the root is level 1

  tree_position below() const { return {root, level + 1}; }
};

// Refuses a node below the deepest level, so that reading a tree stays shallow and small.
void require_allowed_level(tree_position position) {
  // Level deepest_tree itself is allowed: with 64, a root and 63 levels below it pass, and a node
  // at level 65 fails.
  if (position.level > deepest_tree) {
    fail(position.root, "a tree deeper than " + std::to_string(deepest_tree) + " levels");
  }
}

std::string item_path(const std::string& where, std::size_t index) { return where + "[" + std::to_string(index) + "]"; }

// Returns the value itself so that the check can serve inline as a loop bound.
const json& required_array(const json& value, const std::string& where) {
  if (!value.is_array()) fail(where, "expected an array");
  return value;
}

void read_optional_text(const json& object, const std::string& where, const char* name,
                        std::optional<std::string>& read) {
  // An absent member leaves `read` as nullopt, which text_answer reports differently from an empty
  // but present text.
  if (find_member(object, name) == nullptr) return;
  read_text(object, where, name, read.emplace());
}

std::vector<simulated_child_window> read_windows(const json& value, const std::string& where, tree_position position);

simulated_child_window read_child_window(const json& value, const std::string& where, tree_position position) {
  require_allowed_level(position);
  require_object(value, where, {"class", "text", "children"});
  simulated_child_window window;
  // Called only for its check: read_text alone would skip a missing class.
  required_member(value, where, "class");
  read_text(value, where, "class", window.class_name);
  read_text(value, where, "text", window.text);
  if (const json* children = find_member(value, "children")) {
    // Children are read one level deeper; all items of the array share the position from below().
    window.children = read_windows(*children, where + ".children", position.below());
  }
  return window;
}

std::vector<simulated_child_window> read_windows(const json& value, const std::string& where, tree_position position) {
  std::vector<simulated_child_window> windows;
  // The check runs on each pass, but a non-array fails on the first one, before any item is read.
  for (std::size_t i = 0; i < required_array(value, where).size(); ++i) {
    windows.push_back(read_child_window(value[i], item_path(where, i), position));
  }
  return windows;
}

std::shared_ptr<simulated_element> read_element_at(const json& value, const std::string& where,
                                                   tree_position position) {
  // Returned before the level check, so a null entry is accepted at any depth, even below
  // deepest_tree.
  if (value.is_null()) return nullptr;  // an entry that is not an element
  require_allowed_level(position);
  require_object(value, where, {"role", "state", "value", "name", "children", "children_fail", "replace_fails"});
  auto element = std::make_shared<simulated_element>();
  if (const json* role = find_member(value, "role")) {
    // Role is limited to 0 through the largest int32, so the cast to long keeps every accepted
    // value.
    element->role = static_cast<long>(
        integer_value(*role, where + ".role", "an integer", std::numeric_limits<std::int32_t>::max()));
  }
  if (const json* state = find_member(value, "state")) {
    // State may use the whole unsigned 32-bit range.
    element->state = static_cast<std::uint32_t>(
        integer_value(*state, where + ".state", "an integer", std::numeric_limits<std::uint32_t>::max()));
  }
  read_optional_text(value, where, "value", element->value);
  read_optional_text(value, where, "name", element->name);
  if (const json* children = find_member(value, "children")) {
    const std::string children_path = where + ".children";
    for (std::size_t i = 0; i < required_array(*children, children_path).size(); ++i) {
      element->children.push_back(read_element_at((*children)[i], item_path(children_path, i), position.below()));
    }
  }
  // Both flags stay false when absent.
  read_flag(value, where, "children_fail", element->children_fail);
  read_flag(value, where, "replace_fails", element->replace_fails);
  return element;
}

}  // namespace

std::shared_ptr<simulated_element> read_element(const json& value, const std::string& where) {
  // The root is level 1 and its path names the tree, so a depth fault reads like
  // "steps[0].foreground.accessibility: a tree deeper than 64 levels".
  return read_element_at(value, where, {where, 1});
}

std::vector<simulated_child_window> read_child_windows(const json& value, const std::string& where) {
  return read_windows(value, where, {where, 1});
}

// "reply" and "fails" exclude each other; with neither, the server replies with an empty text.
simulated_dde_server read_dde_server(const json& value, const std::string& where) {
  require_object(value, where, {"reply", "fails"});
  simulated_dde_server server;
  read_text(value, where, "reply", server.reply);
  if (const json* fails = find_member(value, "fails")) {
    // The reply is already read into `server` by now, but the throw discards the whole server.
    if (find_member(value, "reply") != nullptr) fail(where, "expected \"reply\" or \"fails\", not both");
    // A non-string never equals a literal, so it falls to the last branch and fails.
    if (*fails == "initialization") {
      server.fails = simulated_dde_server::failure::initialization;
    } else if (*fails == "connection") {
      server.fails = simulated_dde_server::failure::connection;
    } else if (*fails == "request") {
      server.fails = simulated_dde_server::failure::request;
    } else {
      fail(where + ".fails", "expected \"initialization\", \"connection\" or \"request\"");
    }
  }
  return server;
}

}  // namespace zt::scenario_reading
