#pragma once
// Reads the address from the browser window's accessibility tree: walks it for an editable
// text element whose state, value or name says it is the address bar. When the focus session
// blocks the address, the same element sends the browser to the blocking page.

#include <cstdint>

#include "capture/browser_access.h"
#include "capture/extended_info_grabber.h"

namespace zt {

class url_blocking;

struct accessibility_path_settings {
  std::int32_t tree_depth = 0;
  bool use_system_collapsed = false;
  bool inject_input = false;
  bool allow_unfocused_url_text = false;
};

class accessibility_url_grabber final : public extended_info_grabber {
 public:
  // Element roles and states that the walk looks at.
  static constexpr long role_editable_text = 42;
  static constexpr std::uint32_t state_focusable = 0x100000;
  static constexpr std::uint32_t state_collapsed = 0x400;
  static constexpr std::uint32_t state_linked = 0x400000;
  static constexpr std::uint32_t state_offscreen = 0x10000;

  accessibility_url_grabber(config& settings, std::string application_name, std::string browser_key,
                            std::string path_id, accessibility_path_settings path, accessibility_tree& tree,
                            keyboard* keys, url_blocking& blocking);  // keys: null when the desktop has none
  ~accessibility_url_grabber() override;

  std::string get_extended_info() override;

 private:
  void set_active_url();
  void walk(accessibility_node& node);
  // Takes the child's text when it is the address bar's; blocks it when the session says so.
  void consider(accessibility_node& child);
  void block(accessibility_node& child, const std::string& redirect_url);
  // Through the keyboard, when the desktop has one.
  void type(const std::string& text);
  void descend(accessibility_node& child);

  accessibility_path_settings path_;
  std::int32_t depth_limit_;
  accessibility_tree& tree_;
  keyboard* keys_;
  url_blocking& blocking_;
  std::string url_;
  std::int32_t depth_ = 0;
};

}  // namespace zt
