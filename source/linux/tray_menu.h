#pragma once
// The tray icon's menu as a GtkMenu, which the indicator publishes over D-Bus: the tray menu's
// commands, with a separator before "Quit Zentlow" that a click on the icon activates. An
// indicator has no click of its own, only a visible menu item it activates for one, and a
// separator is an item the user cannot choose from the menu. Main thread only.

#include <gtk/gtk.h>

#include <functional>

namespace zt {

class tray_menu {
 public:
  // `run` receives the command of a chosen item; `activate` a click on the icon.
  tray_menu(bool activated, std::function<void(int command)> run, std::function<void()> activate);
  ~tray_menu();
  tray_menu(const tray_menu&) = delete;
  tray_menu& operator=(const tray_menu&) = delete;

  GtkMenu* menu() const { return menu_; }
  GtkWidget* activation_item() const { return activation_item_; }
  // The item of `command`; null when the menu has none.
  GtkMenuItem* item(int command) const;
  // The account item reads "Log Out" while the client is activated, "Log In" otherwise.
  void set_activated(bool activated);

 private:
  static void on_item_activated(GtkMenuItem* item, gpointer self);
  static void on_activation_item_activated(GtkMenuItem* item, gpointer self);

  const std::function<void(int command)> run_;
  const std::function<void()> activate_;
  GtkMenu* menu_;
  GtkWidget* activation_item_;
};

}  // namespace zt
