#include "linux/desktop_notifier.h"

#include <utility>

#include "core/debug_log.h"
#include "ui/alert_sounds.h"

namespace zt {

namespace {

void log_error(const std::string& line) { write_debug_log(line, log_level::errors); }

bool file_exists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR); }

}  // namespace

desktop_notifier::desktop_notifier(std::string asset_folder, std::function<bool()> sounds_on, sound_file_player play)
    : asset_folder_(std::move(asset_folder)),
      sounds_on_(std::move(sounds_on)),
      play_(std::move(play)),
      pending_(g_cancellable_new()) {
  GError* error = nullptr;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus_) {
    log_error(std::string("[desktop_notifier] no session bus, alerts are only logged: ") + error->message);
    g_error_free(error);
  }
}

desktop_notifier::~desktop_notifier() {
  // Answers still on their way find the notifier gone.
  g_cancellable_cancel(pending_);
  g_object_unref(pending_);
  if (bus_) g_object_unref(bus_);
}

void desktop_notifier::show_alert(const std::string& text) {
  log_error("[ZTALERT] desktop_notifier::show_alert() is showing alert: \"" + text);
  play_sound_for(text);
  if (!bus_) return;
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // The alert has its own sound.
  g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
  const std::string icon = asset_folder_ + "zentlow.png";
  g_dbus_connection_call(
      bus_, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
      "Notify",
      g_variant_new("(susssasa{sv}i)", "Zentlow", shown_id_, icon.c_str(), title, text.c_str(), nullptr, &hints, -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, pending_, on_notified, this);
}

void desktop_notifier::on_notified(GObject* bus, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (!reply) {
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      log_error(std::string("[desktop_notifier] the alert was not shown: ") + error->message);
    }
    g_error_free(error);
    return;
  }
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  static_cast<desktop_notifier*>(self)->shown_id_ = id;
}

void desktop_notifier::play_sound_for(const std::string& alert_text) {
  const std::string sound = sound_for_alert(alert_text, sounds_on_());
  if (is_silent_alert_sound(sound)) return;
  const std::string path = asset_folder_ + sound;
  if (!file_exists(path)) {
    log_error("[desktop_notifier::show_alert] sound file missing: " + path);
    return;
  }
  if (play_(path)) {
    write_debug_log("[desktop_notifier::show_alert] playing " + path, log_level::user_interface);
  } else {
    log_error("[desktop_notifier::show_alert] could not play " + path);
  }
}

}  // namespace zt
