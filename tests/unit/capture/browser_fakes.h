#pragma once
// Small stand-ins for the browser seams: an accessibility tree built in the test, a keyboard
// that records what is sent, a focus session that blocks chosen addresses, and a way through
// the pauses of typing on a manual clock.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/accessibility_url_grabber.h"
#include "capture/browser_access.h"
#include "focus/url_blocking.h"
#include "support/manual_clock.h"

namespace zt::testing {

constexpr long fake_failure = static_cast<std::int32_t>(0x80004005);

struct fake_element {
  long role = 0;
  std::uint32_t state = 0;
  std::optional<std::string> value;
  std::optional<std::string> name;
  std::vector<std::shared_ptr<fake_element>> children;  // null: not an element
  bool count_fails = false;
  bool children_fail = false;
  // The replacement's outcome; succeeded replacements become the value.
  text_replacement replacement{true, true, 0};
  // Thrown by role() when set.
  std::function<void()> on_role;
  std::vector<std::string> replaced_with;
  int value_reads = 0;
};

// An accessibility_node over a shared fake_element.
class fake_node final : public accessibility_node {
 public:
  explicit fake_node(std::shared_ptr<fake_element> element) : element_(std::move(element)) {}

  accessibility_answer<long> child_count() override {
    if (element_->count_fails) return {fake_failure, std::nullopt, ""};
    return {0, static_cast<long>(element_->children.size()), ""};
  }
  std::optional<std::vector<std::unique_ptr<accessibility_node>>> children() override {
    if (element_->children_fail) return std::nullopt;
    std::vector<std::unique_ptr<accessibility_node>> nodes;
    for (const auto& child : element_->children) nodes.push_back(child ? std::make_unique<fake_node>(child) : nullptr);
    return nodes;
  }
  accessibility_answer<long> role() override {
    if (element_->on_role) element_->on_role();
    return {0, element_->role, element_->role == 42 ? "editable text" : ""};
  }
  accessibility_answer<std::uint32_t> state() override { return {0, element_->state, "some state"}; }
  accessibility_answer<std::string> value() override {
    ++element_->value_reads;
    return {element_->value ? 0 : 1, element_->value, ""};
  }
  accessibility_answer<std::string> name() override { return {element_->name ? 0 : 1, element_->name, ""}; }
  text_replacement replace_text(const std::string& text) override {
    element_->replaced_with.push_back(text);
    if (element_->replacement.succeeded) element_->value = text;
    return element_->replacement;
  }

 private:
  std::shared_ptr<fake_element> element_;
};

// Builders.
inline std::shared_ptr<fake_element> group(std::vector<std::shared_ptr<fake_element>> children) {
  auto made = std::make_shared<fake_element>();
  made->role = 20;
  made->children = std::move(children);
  return made;
}
inline std::shared_ptr<fake_element> leaf() {
  auto made = std::make_shared<fake_element>();
  made->role = 43;
  return made;
}
// An editable text element.
inline std::shared_ptr<fake_element> text_field(std::optional<std::string> value,
                                                std::uint32_t state = accessibility_url_grabber::state_focusable,
                                                std::optional<std::string> name = std::nullopt) {
  auto made = std::make_shared<fake_element>();
  made->role = accessibility_url_grabber::role_editable_text;
  made->state = state;
  made->value = std::move(value);
  made->name = std::move(name);
  return made;
}

class fake_accessibility_tree final : public accessibility_tree {
 public:
  std::shared_ptr<fake_element> root;  // null: the window has no element
  bool fails = false;
  bool throws = false;

  accessibility_root foreground_root() override {
    if (throws) throw std::runtime_error("no window");
    if (fails) return {fake_failure, true, nullptr};
    return {0, false, root ? std::make_unique<fake_node>(root) : nullptr};
  }
};

// Letters (capitals with Shift), digits and ":/.-" as on a US layout, and two characters of an
// AltGr level: the euro sign (AltGr+E) and omega (Shift+AltGr+Z); -1 for the rest.
// Records every character asked about and every batch sent, with the clock's time.
class recording_keyboard final : public keyboard {
 public:
  std::int16_t key_scan(char16_t character) override;
  void send(const std::vector<key_event>& events) override;

  std::vector<std::vector<key_event>> batches() const;
  std::vector<clock::monotonic_point> sent_at() const;
  std::u16string asked() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<key_event>> batches_;
  std::vector<clock::monotonic_point> sent_at_;
  std::u16string asked_;
};

// The key events of one press of each key, in order, each key down then up.
std::vector<key_event> presses(std::initializer_list<std::uint16_t> keys);
// The batch that focuses the address bar.
std::vector<key_event> control_l_batch();

// Blocks the addresses in `blocked`, sending the browser to `redirect`. Records each question.
class fake_url_blocking final : public url_blocking {
 public:
  std::set<std::string> blocked;
  std::string redirect = "https://zentlow.test/blocked";
  std::vector<std::string> asked;
  std::function<void()> on_ask;  // runs first; may throw

  bool shouldBlockURL(const std::string& url, std::string& redirect_url) override {
    if (on_ask) on_ask();
    asked.push_back(url);
    if (blocked.count(url) == 0) return false;
    redirect_url = redirect;
    return true;
  }
  std::int64_t secondsLeft() override { return 0; }
};

// Runs `work`, which types once (one inject_input call), on a thread of its own and moves
// `clock` through the 100 ms and 250 ms pauses of typing.
void run_through_typing_pauses(manual_clock& clock, const std::function<void()>& work);

}  // namespace zt::testing
