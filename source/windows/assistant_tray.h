#pragma once
// The tray icon as the Assistant window owns it: the icon's mouse events and context menu, its
// re-creation after the shell restarts, the picture of each tray state and the taskbar
// button's progress during a focus session. Its messages arrive in the Assistant window's
// procedure, which hands them here first. Main thread only.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ui/tray_click.h"
#include "windows/taskbar_button_progress.h"
#include "windows/windows_system_tray.h"

namespace zt {

class ui;

class assistant_tray {
 public:
  // Icons and the menu come from `instance`; alert sounds from `sound_folder` (ending in a
  // slash). `minimised_by_user` tells whether the user minimised the Assistant window.
  assistant_tray(ui& owner, HINSTANCE instance, std::string sound_folder, std::function<bool()> minimised_by_user,
                 alert_sound_player play = system_alert_sound_player());

  // The Assistant window was created: the icon is added to it, or retried until it can be.
  void attach(HWND window);
  // The Assistant window is being destroyed: its icon, timers and taskbar button go with it.
  void detach();
  // True when `message` was the tray's (the icon's events, its menu, its timers, the taskbar's
  // announcements).
  bool handle_message(UINT message, WPARAM wparam, LPARAM lparam);

  void set_state(std::int32_t state);
  void show_alert(const std::string& text);

  const windows_system_tray& icon() const { return icon_; }
  const taskbar_button_progress& progress() const { return progress_; }

 private:
  void add_icon();
  void on_icon_event(UINT mouse_message);
  void show_menu();
  void start_progress();
  void advance_progress();
  void stop_progress();
  bool window_in_use() const;
  void restore_window();

  ui& ui_;
  const HINSTANCE instance_;
  const std::function<bool()> minimised_by_user_;
  const UINT taskbar_created_;
  const UINT taskbar_button_created_;
  windows_system_tray icon_;
  taskbar_button_progress progress_;
  tray_click_decision clicks_;
  HWND window_ = nullptr;
  bool progress_running_ = false;
  std::int64_t session_length_ = 0;
};

}  // namespace zt
