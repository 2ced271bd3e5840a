#pragma once
// The Linux user interface on GTK 3: the main loop with the UI tick and the URI poll as GLib
// timeouts, the Assistant window with its WebKitGTK page, the tray with its menu and alerts, the
// help window and message boxes.

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "core/paths.h"
#include "linux/assistant_web_view.h"
#include "linux/help_window.h"
#include "linux/setup_panel.h"
#include "linux/status_notifier_tray.h"
#include "ui/console_ui.h"
#include "ui/first_show_refresh.h"
#include "ui/pending_window_size.h"

namespace zt {

class gtk_ui : public console_ui {
 public:
  // GTK must have been initialised on this thread.
  gtk_ui(config& settings, FocusManager& focus, ui_services services);
  ~gtk_ui() override;

  void send_javascript_to_assistant_webview(const std::string& script) override;
  void inject_host_key_script() override;
  void show_assistant_window() override;
  void hide_assistant_window() override;
  bool is_assistant_window_visible() override;
  void set_assistant_always_on_top(bool on) override;
  void set_assistant_height(int height) override;
  void set_assistant_width(int width) override;
  void set_assistant_dark_mode(bool on) override;
  void reload_assistant_window() override;
  void InitInstance() override;
  int run_message_loop() override;
  // From any thread: the loop ends with 0.
  void quit() override;
  void show_message(const std::string& text, const std::string& caption) override;
  bool ask_ok_cancel(const std::string& text, const std::string& caption) override;
  void show_help_window() override;
  void set_tray_state(std::int32_t state) override;
  void ux_display_alert_message(const std::string& text) override;
  bool is_help_window_visible() override;
  void set_help_status_text(const std::string& text) override;
  void set_help_field(scan_field field, const std::string& text) override;
  bool help_check_box(const debug_log_check_box& box) override;
  void set_help_check_box(const debug_log_check_box& box, bool checked) override;

  // For tests: the window, its page, and the message box while one is open.
  GtkWindow* assistant_window() const { return window_; }
  WebKitWebView* assistant_page() const { return page_ ? page_->view() : nullptr; }
  GtkDialog* open_message_box() const { return message_box_; }
  // Whether the load error page stands in for the Assistant page.
  bool shows_load_error_page() const { return showing_error_page_; }
  // What stands in for the page when the web view cannot show one.
  setup_panel_state panel_state() const { return panel_state_; }
  const setup_panel& panel() const { return panel_; }
  const status_notifier_tray& tray() const { return tray_; }
  help_window& help() { return help_; }

 private:
  static gboolean on_tick(gpointer self);
  static gboolean on_uri_poll(gpointer self);
  static gboolean on_quit_request(gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self);
  static void on_size_allocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
  static gboolean on_resize_fallback(gpointer self);
  static gboolean on_refresh_failed(gpointer self);

  void create_window();
  void end_loop(int exit_code);
  void schedule_uri_poll(unsigned interval_ms);
  // Page side (gtk_ui_page.cpp).
  void on_page_loaded();
  void on_web_message(const std::string& json);
  void on_web_process_gone(const std::string& why);
  void navigate_to_cached_page();
  void show_ready_page();
  void ping_webview();
  bool refresh_page_cache_or_show_load_error();
  void show_load_error_page();
  // The setup panel in place of the page (gtk_ui_setup_panel.cpp).
  void show_setup_panel(setup_panel_state state, const std::string& detail);
  void hide_setup_panel();
  void start_page_again();
  setup_panel::actions panel_actions();
  // The tray's view of the window.
  tray_window_hooks tray_hooks();
  bool window_in_use() const;
  void restore_window();
  // Sizing (gtk_ui_geometry.cpp), in GTK's logical pixels, which are page pixels.
  void apply_assistant_window_size(int page_width, int page_height);
  void commit_window_frame(const screen_rect& frame);
  // The window's frame for a page of this size, kept inside the work area.
  screen_rect fitted_frame(int page_width, int page_height) const;
  void commit_pending_size();
  void cancel_pending_size();
  void place_assistant_window(int page_width, int page_height);
  screen_rect work_area() const;
  screen_rect window_frame() const;
  // What the window manager's frame adds to the page's size.
  void frame_extras(int& width, int& height) const;
  int page_width_or_default() const { return page_width_ ? page_width_ : default_page_width; }
  int page_height_or_default() const { return page_height_ ? page_height_ : default_page_height; }
  // A modal dialog for the window the user works in; its response.
  int run_message_box(GtkMessageType type, GtkButtonsType buttons, const std::string& text,
                      const std::string& caption);
  bool signed_in();

  GMainLoop* loop_ = nullptr;
  int exit_code_ = 0;
  guint tick_source_ = 0;
  guint poll_source_ = 0;
  guint fallback_source_ = 0;
  GtkWindow* window_ = nullptr;
  GtkWidget* stack_ = nullptr;
  GtkWidget* layout_ = nullptr;
  GtkDialog* message_box_ = nullptr;
  std::unique_ptr<assistant_web_view> page_;
  int page_width_ = 0;
  int page_height_ = 0;
  pending_window_size pending_size_;
  bool page_loaded_once_ = false;
  bool showing_error_page_ = false;
  bool first_show_ = true;
  bool placed_ = false;
  bool minimised_by_user_ = false;
  first_show_refresh first_show_refresh_{"gtk_ui"};
  setup_panel panel_{panel_actions()};
  setup_panel_state panel_state_ = setup_panel_state::page_shown;
  help_window help_{*this};
  status_notifier_tray tray_{*this, program_directory() + "/zev/assets/", tray_hooks()};
};

}  // namespace zt
