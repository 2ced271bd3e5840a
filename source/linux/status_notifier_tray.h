#pragma once
// The tray as the Linux user interface owns it: the StatusNotifier icon with a picture per tray
// state, its menu's commands, a click that shows or hides the Assistant window, the focus
// session's progress as the icon's label, and the alerts with their sounds. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "linux/desktop_notifier.h"
#include "linux/tray_indicator.h"
#include "linux/tray_menu.h"
#include "ui/tray_click.h"

namespace zt {

class ui;

// What the tray asks of the Assistant window beyond the UI core's operations.
struct tray_window_hooks {
  // A fresh Assistant page from the service, or the load-error page when there is none.
  std::function<void()> refresh_assistant;
  // The user minimised the window (a click then restores it).
  std::function<bool()> minimised_by_user;
  std::function<void()> restore;
  // Visible, not minimised, and the active window.
  std::function<bool()> in_use;
};

class status_notifier_tray {
 public:
  // Pictures, sounds and the notifications' picture come from `asset_folder` (ending in a
  // slash).
  status_notifier_tray(ui& owner, const std::string& asset_folder, tray_window_hooks window,
                       sound_file_player play = canberra_sound_player());

  void set_state(std::int32_t state);
  // Each UI tick: the account item's text and the session's progress.
  void tick();
  void show_alert(const std::string& text) { notifier_.show_alert(text); }
  // A command of the menu (ui/tray_texts.h).
  void run_command(int command);

  const tray_indicator& indicator() const { return indicator_; }
  const tray_menu& menu() const { return menu_; }

 private:
  void on_click();

  ui& ui_;
  const tray_window_hooks window_;
  tray_click_decision clicks_;
  tray_menu menu_;
  tray_indicator indicator_;
  desktop_notifier notifier_;
  std::optional<std::int64_t> session_length_;
};

}  // namespace zt
