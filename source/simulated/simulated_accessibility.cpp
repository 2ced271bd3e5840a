/*
 * Serves the simulated desktop's accessibility tree to the client's browser readers.
 * foreground_root picks the tree of the window in front, or its owner's while owner_disabled is
 * set, and wraps the root in a simulated_node. Each node holds a shared pointer to its element and
 * reads or changes it only inside the desktop's read_foreground or use_foreground callbacks.
 * Children are wrapped when asked for, so walking the tree creates nodes one level at a time.
 */
#include "simulated/simulated_accessibility.h"

#include <sstream>

#include "core/debug_log.h"
#include "simulated/simulated_desktop.h"

namespace zt {
namespace {

// COM result codes: S_OK, S_FALSE and E_FAIL, as accessibility calls report them.
constexpr long s_ok = 0;
constexpr long s_false = 1;
constexpr long e_fail = static_cast<std::int32_t>(0x80004005);

accessibility_answer<std::string> text_answer(const std::optional<std::string>& text) {
  // An absent text answers S_FALSE with no value; an empty but present text answers S_OK.
  return {text ? s_ok : s_false, text, std::string()};
}

std::string state_text(std::uint32_t state) {
  std::ostringstream text;
  // A state of 16 gives "state 0x10".
  text << "state 0x" << std::hex << state;
  return text.str();
}

// Hands `element` to `read` under the desktop's lock.
template <class Read>
auto read_under_lock(simulated_desktop& desktop, const simulated_element& element, Read read) {
  // The window passed in is ignored: read_foreground serves only to run `read` on this node's own
  // element.
  return desktop.read_foreground([&](const simulated_window&) { return read(element); });
}

// An element of the tree; reads and changes it under the desktop's lock. Shared ownership
// keeps the element alive when the window in front changes meanwhile.
class simulated_node final : public accessibility_node {
 public:
  simulated_node(simulated_desktop& desktop, std::shared_ptr<simulated_element> element)
      : desktop_(desktop), element_(std::move(element)) {}

  accessibility_answer<long> child_count() override {
    return read_under_lock(desktop_, *element_, [](const simulated_element& element) {
      return accessibility_answer<long>{s_ok, static_cast<long>(element.children.size()), std::string()};
    });
  }

  std::optional<std::vector<std::unique_ptr<accessibility_node>>> children() override {
    const auto elements = read_under_lock(desktop_, *element_, [](const simulated_element& element) {
      // The vector of shared pointers is copied out, so the nodes are built after the callback
      // returns; children_fail answers no list at all rather than an empty one.
      return element.children_fail ? std::nullopt : std::optional(element.children);
    });
    if (!elements) return std::nullopt;
    std::vector<std::unique_ptr<accessibility_node>> nodes;
    for (const auto& child : *elements) {
      // A null entry stays a null node, so positions in the list keep matching the scenario's
      // children.
      nodes.push_back(child ? std::make_unique<simulated_node>(desktop_, child) : nullptr);
    }
    return nodes;
  }

  accessibility_answer<long> role() override {
    return read_under_lock(desktop_, *element_, [](const simulated_element& element) {
      // The third field is the answer's text, such as "role 42".
      return accessibility_answer<long>{s_ok, element.role, "role " + std::to_string(element.role)};
    });
  }

  accessibility_answer<std::uint32_t> state() override {
    return read_under_lock(desktop_, *element_, [](const simulated_element& element) {
      return accessibility_answer<std::uint32_t>{s_ok, element.state, state_text(element.state)};
    });
  }

  accessibility_answer<std::string> value() override {
    return read_under_lock(desktop_, *element_,
                           [](const simulated_element& element) { return text_answer(element.value); });
  }

  accessibility_answer<std::string> name() override {
    return read_under_lock(desktop_, *element_,
                           [](const simulated_element& element) { return text_answer(element.name); });
  }

  // Sets the element's value, as a platform without an editable-text interface does.
  text_replacement replace_text(const std::string& text) override {
    // use_foreground hands out the window for change; the element is changed through element_ even
    // when that window no longer holds it.
    const bool replaced = desktop_.use_foreground([&](simulated_window&) {
      if (element_->replace_fails) return false;
      element_->value = text;
      return true;
    });
    // A refusal answers E_FAIL; the middle flag is false in both outcomes.
    if (!replaced) return {false, false, e_fail};
    // Written after use_foreground has returned, not inside the callback.
    write_debug_log("[simulated desktop] element text replaced: " + text, log_level::always);
    return {true, false, s_ok};
  }

 private:
  simulated_desktop& desktop_;
  std::shared_ptr<simulated_element> element_;
};

}  // namespace

accessibility_root simulated_accessibility_tree::foreground_root() {
  std::shared_ptr<simulated_element> root = desktop_.read_foreground([](const simulated_window& window) {
    // owner_disabled marks a modal dialog, so the owner's tree is offered instead.
    return window.owner_disabled ? window.browser.owner_accessibility : window.browser.accessibility;
  });
  // No tree answers E_FAIL with the flag set and no node.
  if (!root) return {e_fail, true, nullptr};
  return {s_ok, false, std::make_unique<simulated_node>(desktop_, std::move(root))};
}

}  // namespace zt
