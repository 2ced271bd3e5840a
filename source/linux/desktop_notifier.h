#pragma once
// Alerts as desktop notifications (org.freedesktop.Notifications on the session bus), titled
// "Zentlow Alert", each with the sound its text calls for. A desktop without the notification
// service, or a sound file that is missing, is logged and the program runs on. Main thread only;
// the service's answers arrive on the main loop.

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>

#include "linux/sound_file_player.h"

namespace zt {

class desktop_notifier {
 public:
  static constexpr const char* title = "Zentlow Alert";

  // Sounds are the files in `asset_folder` (ending in a slash), played by `play` while
  // `sounds_on` says so; the notifications show the folder's program picture.
  desktop_notifier(std::string asset_folder, std::function<bool()> sounds_on, sound_file_player play);
  ~desktop_notifier();
  desktop_notifier(const desktop_notifier&) = delete;
  desktop_notifier& operator=(const desktop_notifier&) = delete;

  // Each alert replaces the one before it, as the balloons on Windows do.
  void show_alert(const std::string& text);
  // The service's number of the alert shown last; 0 before the first.
  std::uint32_t shown_id() const { return shown_id_; }

 private:
  static void on_notified(GObject* bus, GAsyncResult* result, gpointer self);
  void play_sound_for(const std::string& alert_text);

  const std::string asset_folder_;
  const std::function<bool()> sounds_on_;
  const sound_file_player play_;
  GDBusConnection* bus_ = nullptr;
  GCancellable* pending_;
  std::uint32_t shown_id_ = 0;
};

}  // namespace zt
