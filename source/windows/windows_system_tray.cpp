/*
 * Keeps one notification-area icon, identified to the shell by the owner window and a fixed id, in
 * step with the shell. Every call builds its record through icon_record and sets only the fields
 * its flags name. installed_ tracks whether the shell holds the icon: add_icon refuses while it is
 * true, and every other change refuses while it is false. set_owner must come first, since the
 * owner window is part of the icon's identity and receives its callback messages; balloons re-add
 * the icon, then modify it, and play the alert's sound.
 */
#include "windows/windows_system_tray.h"


#include <utility>

#include "core/debug_log.h"
#include "ui/alert_sounds.h"
#include "ui/tray_icon_rules.h"
#include "windows/tray_icon_fields.h"
#include "windows/wide_text.h"
#include "windows/windows_ui_log.h"

namespace zt {

namespace {

// Together with the owner window, this id names the icon to the shell; every record carries both.
constexpr UINT tray_icon_uid = 102;

HICON load_icon(HINSTANCE instance, int id) { return LoadIconW(instance, MAKEINTRESOURCEW(id)); }

}  // namespace

windows_system_tray::windows_system_tray(HINSTANCE instance, std::string sound_folder,
                                         std::function<bool()> sounds_on, alert_sound_player play)
    : instance_(instance),
      sound_folder_(std::move(sound_folder)),
      sounds_on_(std::move(sounds_on)),
      play_(std::move(play)) {}

// The record starts zeroed, so the shell reads only the members flagged in `flags`; cbSize tells
// it which structure layout to expect.
NOTIFYICONDATAW windows_system_tray::icon_record(UINT flags) const {
  NOTIFYICONDATAW record{};
  record.cbSize = sizeof record;
  record.hWnd = owner_;
  record.uID = tray_icon_uid;
  record.uFlags = flags;
  record.uCallbackMessage = tray_callback_message;
  return record;
}

bool windows_system_tray::add_icon(const std::string& tooltip) {
  log_ui("[windows_system_tray::add_icon] add_icon");
  if (installed_) {
    log_ui_error("[windows_system_tray::add_icon] icon already installed");
    return false;
  }
  // Added with its callback only; picture, tooltip and visibility follow as separate modifications
  // after installed_ is set, since each of them refuses before that.
  NOTIFYICONDATAW record = icon_record(NIF_MESSAGE);
  if (!Shell_NotifyIconW(NIM_ADD, &record)) {
    log_ui_error("[windows_system_tray::add_icon] failed to add icon");
    return false;
  }
  installed_ = true;
  set_icon(tray_icon_normal);
  set_tooltip(tooltip);
  show_icon();
  return true;
}

bool windows_system_tray::set_icon(int icon_resource) {
  log_ui("[windows_system_tray::set_icon] set icon");
  if (!installed_) return false;
  HICON icon = load_icon(instance_, icon_resource);
  // A failed load skips set_hicon, so current_icon_ keeps the resource shown last.
  const bool set = icon && set_hicon(icon);
  if (set) {
    current_icon_ = icon_resource;
  } else {
    log_ui_error("[windows_system_tray::set_icon] failed to set icon");
  }
  if (icon) DestroyIcon(icon);
  return set;
}

bool windows_system_tray::set_hicon(HICON icon) {
  log_ui("[windows_system_tray::set_hicon] set_hicon");
  if (!installed_) {
    log_ui_error("[windows_system_tray::set_hicon] icon not installed");
    return false;
  }
  NOTIFYICONDATAW record = icon_record(NIF_ICON);
  record.hIcon = icon;
  if (Shell_NotifyIconW(NIM_MODIFY, &record)) return true;
  log_ui_error("[windows_system_tray::set_hicon] failed to set hicon");
  return false;
}

bool windows_system_tray::show_icon() {
  log_ui("[windows_system_tray::show_icon] show_icon");
  if (!installed_) {
    log_ui_error("[windows_system_tray::show_icon] icon not installed");
    return false;
  }
  NOTIFYICONDATAW record = icon_record(NIF_STATE);
  record.dwStateMask = NIS_HIDDEN;
  record.dwState = 0;
  if (Shell_NotifyIconW(NIM_MODIFY, &record)) return true;
  log_ui_error("[windows_system_tray::show_icon] failed to show icon");
  return false;
}

bool windows_system_tray::set_tooltip(const std::string& text) {
  log_ui("[windows_system_tray::set_tooltip] set_tooltip");
  if (!installed_) {
    log_ui_error("[windows_system_tray::set_tooltip] icon not installed");
    return false;
  }
  NOTIFYICONDATAW record = icon_record(NIF_TIP);
  set_tooltip_field(record, text);
  if (Shell_NotifyIconW(NIM_MODIFY, &record)) return true;
  log_ui_error("[windows_system_tray::set_tooltip] failed to set tooltip");
  return false;
}

bool windows_system_tray::show_balloon(const std::string& text, const std::string& title) {
  log_ui("[windows_system_tray::show_balloon] show_balloon");
  if (!installed_) {
    log_ui_error("[windows_system_tray::show_balloon] icon not installed");
    return false;
  }
  // With its callback, so that an icon the shell had lost comes back clickable.
  NOTIFYICONDATAW record = icon_record(NIF_INFO | NIF_ICON | NIF_MESSAGE);
  set_balloon_fields(record, text, title);
  // The normal picture is loaded here so a re-added icon has one, and it doubles as the balloon's
  // own icon, which NIIF_USER asks for.
  record.hIcon = load_icon(instance_, tray_icon_normal);
  record.hBalloonIcon = record.hIcon;
  record.dwInfoFlags = NIIF_USER | NIIF_NOSOUND;
  log_ui_error("[ZTALERT] windows_system_tray::show_balloon() is showing alert: \"" + text);
  // The sound starts before either shell call, so it plays even when the balloon then fails.
  play_sound_for(text);
  // Adding fails when the shell still holds the icon, so that failure is only logged; the balloon
  // itself is shown by the modification below either way.
  if (!Shell_NotifyIconW(NIM_ADD, &record)) {
    log_ui_error("[windows_system_tray::show_balloon] failed to add notification icon");
  }
  const bool shown = Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
  if (!shown) log_ui_error("[windows_system_tray::show_balloon] failed to show balloon");
  if (record.hIcon) DestroyIcon(record.hIcon);
  return shown;
}

// Asks sound_for_alert with the current sounds_on_ answer; a silent choice or a file not on disk
// ends here without calling play_.
void windows_system_tray::play_sound_for(const std::string& alert_text) {
  const std::string sound = sound_for_alert(alert_text, sounds_on_());
  if (is_silent_alert_sound(sound)) return;
  const std::wstring path = to_wide(sound_folder_ + sound);
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    log_ui_error("[windows_system_tray::show_balloon] sound file missing: " + to_utf8(path));
    return;
  }
  if (play_(path)) {
    log_ui("[windows_system_tray::show_balloon] playing " + to_utf8(path));
  } else {
    log_ui_error("[windows_system_tray::show_balloon] could not play " + to_utf8(path));
  }
}

// Hidden first, then deleted; installed_ stays true when the delete fails, so a later call, or the
// destructor, tries again.
void windows_system_tray::remove_icon() {
  if (!installed_) return;
  NOTIFYICONDATAW record = icon_record(NIF_STATE);
  record.dwStateMask = NIS_HIDDEN;
  record.dwState = NIS_HIDDEN;
  Shell_NotifyIconW(NIM_MODIFY, &record);
  if (Shell_NotifyIconW(NIM_DELETE, &record)) installed_ = false;
}

}  // namespace zt
