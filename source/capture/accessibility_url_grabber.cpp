#include "capture/accessibility_url_grabber.h"

#include <exception>

#include "capture/input_injection.h"
#include "core/debug_log.h"
#include "focus/url_blocking.h"

namespace zt {
namespace {

constexpr const char* tag = "[windows_extended_info_grabber_url]";
constexpr const char* no_value = "NO VALUE";
constexpr const char* no_name = "NO NAME";

void trace(const std::string& message, std::uint32_t level = log_level::url_capturing) {
  write_debug_log(tag + message, level);
}

// The platform's text for a role or state, or `placeholder` when the element gave none.
template <class T>
std::string answer_text(const accessibility_answer<T>& answer, const char* placeholder) {
  return answer.value && !answer.text.empty() ? answer.text : placeholder;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool begins_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// An element name that reads as an address: one word that looks like a URL, a host name or a
// file, on an element that is not a link and is on screen.
bool name_is_address(const std::string& name, std::uint32_t state) {
  if (name.size() <= 3 || contains(name, " ") || contains(name, "\t")) return false;
  const bool address_like =
      contains(name, "://") || begins_with(name, "about:") || begins_with(name, "file:") || contains(name, ".");
  const std::uint32_t hidden = accessibility_url_grabber::state_linked | accessibility_url_grabber::state_offscreen;
  return address_like && (state & hidden) == 0;
}

}  // namespace

accessibility_url_grabber::accessibility_url_grabber(config& settings, std::string application_name,
                                                     std::string browser_key, std::string path_id,
                                                     accessibility_path_settings path, accessibility_tree& tree,
                                                     keyboard* keys, url_blocking& blocking)
    : extended_info_grabber(settings, std::move(application_name), std::move(browser_key), std::move(path_id)),
      path_(path),
      depth_limit_(path.tree_depth + 1),
      tree_(tree),
      keys_(keys),
      blocking_(blocking) {
  trace("ctor", log_level::lifetime);
}

accessibility_url_grabber::~accessibility_url_grabber() { trace("dtor", log_level::lifetime); }

std::string accessibility_url_grabber::get_extended_info() {
  url_.clear();
  depth_ = 0;
  try {
    set_active_url();
  } catch (const std::exception& error) {
    write_debug_log("[windows_extended_info_grabber_url:get_extended_info] Caught std::exception in set_active_url: " +
                        std::string(error.what()),
                    log_level::errors);
    url_.clear();
  } catch (...) {
    write_debug_log("[windows_extended_info_grabber_url:get_extended_info] Caught unknown exception in set_active_url",
                    log_level::errors);
    url_.clear();
  }
  return url_;
}

void accessibility_url_grabber::set_active_url() {
  accessibility_root root;
  try {
    root = tree_.foreground_root();
  } catch (const std::exception& error) {
    write_debug_log("[windows_extended_info_grabber_url:set_active_url] Caught std::exception getting acc_main" +
                        std::string(error.what()),
                    log_level::url_capturing);
    return;
  } catch (...) {
    write_debug_log("[windows_extended_info_grabber_url:set_active_url] Caught unknown exception getting acc_main",
                    log_level::url_capturing);
    return;
  }
  trace("AccessibleObjectFromWindow result: " + std::to_string(root.result));
  if (root.failed) return;
  if (!root.node) {
    trace("acc_main invalid");
    return;
  }
  walk(*root.node);
}

void accessibility_url_grabber::walk(accessibility_node& node) {
  const accessibility_answer<long> count = node.child_count();
  const long child_count = count.value.value_or(0);
  trace("get_accChildCount result: " + std::to_string(child_count));
  if (child_count <= 0) return;

  const auto children = node.children();
  trace("AccessibleChildren: " + std::to_string(child_count) + "    depth: " + std::to_string(depth_));
  if (!children || !url_.empty()) return;
  for (const auto& child : *children) {
    if (!url_.empty()) return;
    if (!child) continue;  // not an element
    consider(*child);
    descend(*child);
  }
}

void accessibility_url_grabber::consider(accessibility_node& child) {
  const accessibility_answer<long> role = child.role();
  trace("get_accRole hresult: " + std::to_string(role.result) +
        "   role_id: " + std::to_string(role.value.value_or(0)) + "   value: " + answer_text(role, "NO ROLE"));
  if (role.value != role_editable_text) return;

  const accessibility_answer<std::uint32_t> state = child.state();
  const std::uint32_t state_bits = state.value.value_or(0);
  trace("get_accState hresult: " + std::to_string(state.result) + "   state_id: " + std::to_string(state_bits) +
        "   value: " + answer_text(state, "NO STATE"));
  const std::uint32_t mask = path_.use_system_collapsed ? state_focusable | state_collapsed : state_focusable;
  const bool qualifies = (state_bits & mask) == mask;
  if (!qualifies && !path_.allow_unfocused_url_text) return;

  const accessibility_answer<std::string> value = child.value();
  const std::string value_text = value.value.value_or(no_value);
  trace("get_accValue hresult: " + std::to_string(value.result) + "   value: " + value_text,
        value.value ? log_level::url_capturing : log_level::user4);
  trace("Value: " + value_text);

  std::string candidate;
  if (qualifies && value.value && value.value->size() > 3) {
    candidate = *value.value;
  } else if (path_.allow_unfocused_url_text) {
    const accessibility_answer<std::string> name = child.name();
    trace("get_accName hresult: " + std::to_string(name.result) + "   value: " + name.value.value_or(no_name));
    if (name.value && name_is_address(*name.value, state_bits)) candidate = *name.value;
  }
  if (candidate.empty()) return;

  url_ = candidate;
  std::string redirect_url;
  if (blocking_.shouldBlockURL(url_, redirect_url)) {
    trace("attempting to block url: " + url_);
    block(child, redirect_url);
  }
}

void accessibility_url_grabber::block(accessibility_node& child, const std::string& redirect_url) {
  if (path_.inject_input) {
    type(redirect_url);
    return;
  }
  const text_replacement replaced = child.replace_text(redirect_url);
  if (replaced.succeeded) {
    // The address bar holds the blocking page's address: focus it and press Enter.
    type(std::string());
    return;
  }
  trace(std::string(replaced.through_editable_text ? "IAccessible2::replaceText" : "put_accValue") +
            " failed with hresult: " + std::to_string(replaced.result),
        log_level::errors | log_level::url_capturing);
  type(redirect_url);
}

void accessibility_url_grabber::type(const std::string& text) {
  if (keys_ == nullptr) {
    trace("no keyboard on this desktop; not typing: " + text, log_level::errors | log_level::url_capturing);
    return;
  }
  inject_input(*keys_, text);
}

// The depth counter counts uninterrupted descents: it is reset, not decremented, after each
// child that was looked into, so the next sibling may again go down depth_limit_ levels.
void accessibility_url_grabber::descend(accessibility_node& child) {
  const accessibility_answer<long> count = child.child_count();
  if (!count.value || !url_.empty()) return;
  if (*count.value > 0 && depth_ < depth_limit_) {
    ++depth_;
    walk(child);
  }
  depth_ = 0;
}

}  // namespace zt
