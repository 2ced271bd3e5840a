#pragma once
// The program's StatusNotifierItem on the session bus (through libayatana-appindicator): its
// picture, its title (the tooltip), a label beside it, and its menu. On a desktop without a
// StatusNotifier host nothing is shown; the program runs on and says so once in the debug log.
// Main thread only.

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <string>

namespace zt {

class tray_indicator {
 public:
  // The pictures are the PNG files in `icon_folder` named after the drawings they were rendered
  // from. Panels open `menu` on a click; the click they call the secondary one (the middle
  // button on most) activates `activation_item`, a visible item of the menu.
  tray_indicator(const std::string& icon_folder, GtkMenu* menu, GtkWidget* activation_item);
  ~tray_indicator();
  tray_indicator(const tray_indicator&) = delete;
  tray_indicator& operator=(const tray_indicator&) = delete;

  // One of the tray icon resources of ui/tray_icon_rules.h.
  void set_icon(int icon_resource);
  // The icon resource shown last.
  int current_icon() const { return current_icon_; }
  // Cut to what a Windows tooltip holds, so both desktops show the same.
  void set_tooltip(const std::string& text);
  // Empty removes it.
  void set_label(const std::string& text);

 private:
  static void on_watcher_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void on_watcher_vanished(GDBusConnection*, const gchar*, gpointer self);
  void log_absent_host();

  static GDBusConnection* session_bus();

  // Before the indicator, which then finds the bus ready.
  GDBusConnection* const bus_;
  AppIndicator* indicator_;
  guint watch_ = 0;
  int current_icon_ = 0;
  bool absence_logged_ = false;
};

}  // namespace zt
