#pragma once
// The help and diagnostics window (dialog IDD_HELP): the support summary, the debug log's level
// bits as check boxes and the latest scan's fields, which the UI tick fills while it is shown.
// Modeless and topmost; closing it only hides it, and its end never ends the program.

#include <windows.h>

#include <string>

#include "ui/debug_log_check_boxes.h"
#include "ui/debug_log_upload.h"
#include "ui/scan_field_refresh.h"

namespace zt {

class ui;

class help_dialog {
 public:
  static constexpr const char* debug_log_sent = debug_log_sent_message;
  static constexpr const char* debug_log_not_sent = debug_log_not_sent_message;

  // `host` answers the buttons (its settings, services, pages and message boxes) and outlives
  // the window.
  explicit help_dialog(ui& host);
  ~help_dialog();
  help_dialog(const help_dialog&) = delete;
  help_dialog& operator=(const help_dialog&) = delete;

  // Creates the window or raises it; "Send Debug Log" works only while signed in.
  void show();
  bool visible();
  void set_text(const std::string& text);
  void set_field(scan_field field, const std::string& text);
  bool checked(const debug_log_check_box& box);
  void set_checked(const debug_log_check_box& box, bool checked);
  // Gives the window its keyboard navigation when `message` is one of its own.
  bool route_dialog_message(MSG& message);

  HWND window() const { return window_; }

 private:
  static INT_PTR CALLBACK dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR handle_message(UINT message, WPARAM wparam, LPARAM lparam);
  bool create();
  bool exists();
  void on_init_dialog();
  void on_command(int id);
  void hide();
  void copy_text_to_clipboard();
  void send_debug_log();

  ui& host_;
  HWND window_ = nullptr;
  std::string text_;
};

}  // namespace zt
