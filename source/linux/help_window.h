#pragma once
// The help and diagnostics window: the support summary with its buttons, the debug log's level
// bits as check boxes, and the latest scan's fields, which the UI tick fills while it is shown.
// Closing it only hides it. Main thread only.

#include <gtk/gtk.h>

#include <map>
#include <string>

#include "ui/debug_log_check_boxes.h"
#include "ui/scan_field_refresh.h"

namespace zt {

class ui;

class help_window {
 public:
  // `host` answers the buttons (its settings, services, pages and message boxes), reads and
  // saves the check boxes, and outlives the window.
  explicit help_window(ui& host);
  ~help_window();
  help_window(const help_window&) = delete;
  help_window& operator=(const help_window&) = delete;

  // Shows or raises the window; "Send Debug Log" works only while signed in.
  void show();
  bool visible() const;
  void set_text(const std::string& text);
  void set_field(scan_field field, const std::string& text);
  bool checked(const debug_log_check_box& box) const;
  // Sets the box as the setting has it, without saving it back.
  void set_checked(const debug_log_check_box& box, bool checked);

  // For tests: the window and its controls.
  GtkWindow* window() const { return GTK_WINDOW(window_); }
  GtkButton* button(const std::string& label) const;
  GtkToggleButton* check_box(const debug_log_check_box& box) const;
  std::string field(scan_field field) const;
  // The summary as the window shows it.
  std::string text() const;

 private:
  GtkWidget* build_summary();
  GtkWidget* build_check_boxes();
  GtkWidget* build_scan_fields();
  GtkWidget* add_button(GtkWidget* box, const char* label, void (help_window::*run)());
  static void on_button_clicked(GtkButton*, gpointer action);
  GtkWidget* add_field(GtkGrid* grid, const char* label, scan_field field, int column, int row);
  static void on_check_box_toggled(GtkToggleButton* box, gpointer self);
  void copy_text_to_clipboard();
  void send_debug_log();
  void contact_support();
  void open_configuration_folder();
  void hide();

  ui& host_;
  GtkWidget* window_;
  GtkTextBuffer* text_buffer_ = nullptr;
  GtkWidget* send_debug_log_ = nullptr;
  std::map<scan_field, GtkWidget*> fields_;
  std::map<int, GtkWidget*> check_boxes_;  // by control id
  std::map<std::string, GtkWidget*> buttons_;
  std::string text_;
};

}  // namespace zt
