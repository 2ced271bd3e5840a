/*
 * Decides and carries out what a left click on the tray icon does to the Assistant window.
 * tray_click_decision keeps the in-use state from the latest hover and does not change it between
 * button down and button up. On button up it turns that state into restore, hide or show.
 * carry_out_tray_click then runs that action through the ui.
 */
#include "ui/tray_click.h"

#include <string>

#include "core/debug_log.h"
#include "ui/ui.h"

namespace zt {
namespace {
const char* in_use_text(bool in_use) { return in_use ? "in use" : "not in use"; }
}  // namespace

void tray_click_decision::on_mouse_move(bool window_in_use) {
  // While the button is held, the press has already taken the foreground away, so a move now would
  // record the wrong state.
  if (button_pressed_) return;
  in_use_at_hover_ = window_in_use;
  hover_state_known_ = true;
}

void tray_click_decision::on_button_down() { button_pressed_ = true; }

tray_click_action tray_click_decision::on_button_up(bool minimised_by_user, bool window_in_use_now) {
  button_pressed_ = false;
  if (minimised_by_user) return tray_click_action::restore;
  // The hover state wins over the state at release. If no hover has been seen yet, the state at
  // release decides: for example, in use now means hide.
  const bool hide = hover_state_known_ ? in_use_at_hover_ : window_in_use_now;
  write_debug_log(std::string("[windows_ui:assistant]tray click: before press ") +
                      (hover_state_known_ ? in_use_text(in_use_at_hover_) : "unknown") + ", now " +
                      in_use_text(window_in_use_now) + " -> " + (hide ? "hide" : "show"),
                  log_level::user_interface);
  // Until the mouse moves again, the next click toggles back.
  in_use_at_hover_ = !hide;
  hover_state_known_ = true;
  return hide ? tray_click_action::hide : tray_click_action::show;
}

tray_click_action balloon_click_action(bool minimised_by_user) {
  return minimised_by_user ? tray_click_action::restore : tray_click_action::show;
}

void carry_out_tray_click(tray_click_action action, ui& owner, const std::function<void()>& restore) {
  switch (action) {
    case tray_click_action::restore:
      restore();
      break;
    case tray_click_action::hide:
      owner.hide_assistant_window();
      break;
    case tray_click_action::show:
      owner.show_assistant_window();
      break;
  }
}

}  // namespace zt
