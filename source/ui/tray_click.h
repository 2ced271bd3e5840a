#pragma once
// What a left click on the tray icon does to the Assistant window. Pressing the icon moves the
// foreground away from the window before the click arrives, so whether the window was in use
// is taken while the mouse hovers over the icon, before the press.

#include <functional>

namespace zt {

class ui;

enum class tray_click_action { restore, hide, show };

class tray_click_decision {
 public:
  // The mouse moved over the icon; `window_in_use`: the Assistant window is visible, not
  // minimised, and owns the foreground window. Ignored while the button is down.
  void on_mouse_move(bool window_in_use);
  // Left button down or double-click.
  void on_button_down();
  // Left button up: restore a window the user minimised, otherwise toggle it. Logs the
  // decision of a toggle.
  tray_click_action on_button_up(bool minimised_by_user, bool window_in_use_now);

 private:
  bool button_pressed_ = false;
  bool hover_state_known_ = false;
  bool in_use_at_hover_ = false;
};

// A click on an alert balloon.
tray_click_action balloon_click_action(bool minimised_by_user);

// Does what a click decided: `owner` hides or shows the Assistant window, `restore`
// un-minimises it.
void carry_out_tray_click(tray_click_action action, ui& owner, const std::function<void()>& restore);

}  // namespace zt
