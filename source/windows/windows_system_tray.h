#pragma once
// The program's notification-area icon: its picture, its tooltip and the alert balloons, each
// balloon with the sound its text calls for. Main thread only.

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

#include "windows/alert_sound_player.h"

namespace zt {

// The message the icon's mouse events arrive as in the owner's window procedure; the low word
// of its lParam is the mouse message.
constexpr UINT tray_callback_message = 42060;

class windows_system_tray {
 public:
  // Pictures come from `instance`'s icon resources; alert sounds are the wave files in
  // `sound_folder` (ending in a slash), played by `play` while `sounds_on` says so.
  windows_system_tray(HINSTANCE instance, std::string sound_folder, std::function<bool()> sounds_on,
                      alert_sound_player play);
  ~windows_system_tray() { remove_icon(); }
  windows_system_tray(const windows_system_tray&) = delete;
  windows_system_tray& operator=(const windows_system_tray&) = delete;

  // The window that receives the icon's messages; set before the icon is added.
  void set_owner(HWND owner) { owner_ = owner; }
  bool installed() const { return installed_; }
  // The icon resource shown last; 0 before any.
  int current_icon() const { return current_icon_; }

  // Adds the icon with the program's picture; false when it is already there or the shell
  // refuses.
  bool add_icon(const std::string& tooltip);
  bool set_icon(int icon_resource);
  bool set_hicon(HICON icon);
  bool show_icon();
  // Cut to what the shell's tooltip holds.
  bool set_tooltip(const std::string& text);
  // Shows `text` under `title` in a balloon from the icon, re-adding the icon first in case the
  // shell has lost it. False when the balloon could not be shown.
  bool show_balloon(const std::string& text, const std::string& title);
  void remove_icon();
  // The shell has restarted and no longer knows the icon.
  void forget_icon() { installed_ = false; }

 private:
  NOTIFYICONDATAW icon_record(UINT flags) const;
  void play_sound_for(const std::string& alert_text);

  const HINSTANCE instance_;
  const std::string sound_folder_;
  const std::function<bool()> sounds_on_;
  const alert_sound_player play_;
  HWND owner_ = nullptr;
  bool installed_ = false;
  int current_icon_ = 0;
};

}  // namespace zt
