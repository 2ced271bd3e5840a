#include "linux/tray_indicator.h"

#include "core/debug_log.h"
#include "ui/tray_icon_rules.h"
#include "ui/tray_texts.h"

namespace zt {

namespace {

constexpr const char* indicator_id = "zentlow";
constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";

// The drawing of assets/icons each icon resource was rendered from.
const char* icon_name(int icon_resource) {
  switch (icon_resource) {
    case tray_icon_paused: return "zentlow-paused";
    case tray_icon_attention: return "zentlow-attention";
    case tray_icon_session: return "zentlow-focus";
    default: return "zentlow";
  }
}

std::string utf8_of(const std::u16string& text) {
  gchar* converted = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                     static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
  std::string utf8 = converted ? converted : "";
  g_free(converted);
  return utf8;
}

}  // namespace

tray_indicator::tray_indicator(const std::string& icon_folder, GtkMenu* menu, GtkWidget* activation_item)
    : bus_(session_bus()),
      indicator_(app_indicator_new_with_path(indicator_id, icon_name(tray_icon_normal),
                                             APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon_folder.c_str())) {
  current_icon_ = tray_icon_normal;
  // Without a StatusNotifier host the library would fall back to a GtkStatusIcon of its own,
  // whose setup read freed memory (AddressSanitizer stopped the client at start); the client
  // runs on without an icon and says so instead.
  APP_INDICATOR_GET_CLASS(indicator_)->fallback = nullptr;
  app_indicator_set_menu(indicator_, menu);
  app_indicator_set_secondary_activate_target(indicator_, activation_item);
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  if (!bus_) {
    log_absent_host();
    return;
  }
  // The indicator finds its host through the watcher; without one it would stay unseen.
  watch_ = g_bus_watch_name_on_connection(bus_, watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE, on_watcher_appeared,
                                          on_watcher_vanished, this, nullptr);
}

tray_indicator::~tray_indicator() {
  if (watch_) g_bus_unwatch_name(watch_);
  g_object_unref(indicator_);
  if (bus_) g_object_unref(bus_);
}

GDBusConnection* tray_indicator::session_bus() {
  // Taken at once: the indicator's own request for the bus fails now and then when it races
  // another first request in the process.
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    write_debug_log(std::string("[tray_indicator] no session bus: ") + error->message, log_level::errors);
    g_error_free(error);
  }
  return bus;
}

void tray_indicator::set_icon(int icon_resource) {
  if (icon_resource == current_icon_) return;
  write_debug_log("[tray_indicator::set_icon] " + std::string(icon_name(icon_resource)), log_level::user_interface);
  app_indicator_set_icon_full(indicator_, icon_name(icon_resource), "Zentlow");
  current_icon_ = icon_resource;
}

void tray_indicator::set_tooltip(const std::string& text) {
  app_indicator_set_title(indicator_, utf8_of(tray_tooltip_text(text)).c_str());
}

void tray_indicator::set_label(const std::string& text) {
  // The guide is the widest label, so the panel keeps its room steady while it changes.
  app_indicator_set_label(indicator_, text.c_str(), text.empty() ? "" : "100%");
}

void tray_indicator::on_watcher_appeared(GDBusConnection*, const gchar*, const gchar* owner, gpointer) {
  write_debug_log("[tray_indicator] StatusNotifier watcher found: " + std::string(owner), log_level::user_interface);
}

void tray_indicator::on_watcher_vanished(GDBusConnection*, const gchar*, gpointer self) {
  static_cast<tray_indicator*>(self)->log_absent_host();
}

void tray_indicator::log_absent_host() {
  if (absence_logged_) return;
  absence_logged_ = true;
  write_debug_log("[tray_indicator] no StatusNotifier host on this desktop: the tray icon is not shown",
                  log_level::errors);
}

}  // namespace zt
