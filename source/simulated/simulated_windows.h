#pragma once
// The simulated desktop's window tree: the window in front and its child windows, as the
// scenario describes them. Each showing of a window gives it and its child windows new
// handles; a handle that is not a window of the window in front (any more) reads as no window.

#include "capture/browser_access.h"

namespace zt {

class simulated_desktop;

class simulated_window_tree final : public window_tree {
 public:
  // What class_name reports for a handle that is no window.
  static constexpr unsigned long invalid_window_handle_error = 1400;

  // The desktop must outlive the tree.
  explicit simulated_window_tree(simulated_desktop& desktop) : desktop_(desktop) {}

  window_handle foreground_window() override;
  window_handle first_child(window_handle window) override;
  window_handle next_sibling(window_handle window) override;
  std::optional<std::string> class_name(window_handle window, unsigned long& error) override;
  long text_length(window_handle window) override;
  window_text text(window_handle window, long max_characters) override;
  // Both are logged.
  void set_text(window_handle window, const std::string& text) override;
  void press_enter(window_handle window) override;

 private:
  simulated_desktop& desktop_;
};

}  // namespace zt
