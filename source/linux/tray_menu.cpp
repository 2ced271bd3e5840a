#include "linux/tray_menu.h"

#include <utility>

#include "ui/tray_texts.h"

namespace zt {

namespace {

constexpr const char* command_key = "zentlow-tray-command";

int command_of(GtkMenuItem* item) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), command_key)); }

}  // namespace

tray_menu::tray_menu(bool activated, std::function<void(int command)> run, std::function<void()> activate)
    : run_(std::move(run)),
      activate_(std::move(activate)),
      menu_(GTK_MENU(g_object_ref_sink(gtk_menu_new()))),
      activation_item_(gtk_separator_menu_item_new()) {
  g_signal_connect(activation_item_, "activate", G_CALLBACK(on_activation_item_activated), this);
  for (const tray_menu_item& entry : tray_menu_items(activated)) {
    if (entry.command == tray_command_quit) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu_), activation_item_);
      gtk_widget_show(activation_item_);
    }
    GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
    g_object_set_data(G_OBJECT(item), command_key, GINT_TO_POINTER(entry.command));
    g_signal_connect(item, "activate", G_CALLBACK(on_item_activated), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
    gtk_widget_show(item);
  }
}

tray_menu::~tray_menu() {
  gtk_widget_destroy(GTK_WIDGET(menu_));
  g_object_unref(menu_);
}

GtkMenuItem* tray_menu::item(int command) const {
  GtkMenuItem* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu_));
  for (GList* child = children; child && !found; child = child->next) {
    GtkMenuItem* item = GTK_MENU_ITEM(child->data);
    if (GTK_WIDGET(item) != activation_item_ && command_of(item) == command) found = item;
  }
  g_list_free(children);
  return found;
}

void tray_menu::set_activated(bool activated) {
  GtkMenuItem* account = item(tray_command_log_out);
  const std::string text = account_menu_item_text(activated);
  if (text != gtk_menu_item_get_label(account)) gtk_menu_item_set_label(account, text.c_str());
}

void tray_menu::on_item_activated(GtkMenuItem* item, gpointer self) {
  static_cast<tray_menu*>(self)->run_(command_of(item));
}

void tray_menu::on_activation_item_activated(GtkMenuItem*, gpointer self) {
  static_cast<tray_menu*>(self)->activate_();
}

}  // namespace zt
