#pragma once
// The platform-neutral core of the user interface. Worker threads talk to it only through its
// two queues (UI events and alert texts); everything else runs on the main thread, in the
// periodic tick or in the Assistant page's event handler. A platform UI derives from it and
// supplies the windows, the tray and the dialogs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ZIRudo/network_api_records.h"
#include "ui/debug_log_check_boxes.h"
#include "ui/help_info.h"
#include "ui/offline_time_prompt.h"
#include "ui/scan_field_refresh.h"
#include "ui/status_line.h"
#include "ui/timer_display.h"
#include "ui/tray_state.h"
#include "ui/ui_event_queue.h"
#include "ui/ui_services.h"

namespace zt {

class config;
class FocusManager;

class ui : public ui_event_sink {
 public:
  static constexpr int tick_interval_ms = 250;
  static constexpr int uri_poll_interval_ms = 1000;
  // Consecutive failing ticks tolerated; one more ends the message loop.
  static constexpr int tick_failure_limit = 10;

  ui(config& settings, FocusManager& focus, ui_services services);
  ~ui() override;
  ui(const ui&) = delete;
  ui& operator=(const ui&) = delete;

  // What the platform supplies.
  virtual void send_javascript_to_assistant_webview(const std::string& script) = 0;
  // Registers the script that hands the data key to the page.
  virtual void inject_host_key_script() {}
  virtual void show_assistant_window() = 0;
  // Where the user signs in or finishes setting up; the Assistant window unless overridden.
  virtual void show_setup_window() { show_assistant_window(); }
  virtual void hide_assistant_window() = 0;
  virtual bool is_assistant_window_visible() = 0;
  virtual void set_assistant_always_on_top(bool on) = 0;
  // Page pixels.
  virtual void set_assistant_height(int height) = 0;
  virtual void set_assistant_width(int width) = 0;
  virtual void set_assistant_dark_mode(bool) {}
  virtual void reload_assistant_window() = 0;
  // Creates what the platform shows; called once by ui_instance().
  virtual void InitInstance() = 0;
  // Runs on the main thread until quit() or a failing tick ends it; returns the exit code.
  virtual int run_message_loop() = 0;
  // Sign-out hooks around the removal of the cached page.
  virtual void clear_user_interface_a() {}
  virtual void clear_user_interface_b() {}
  // The user's browser and file manager, through the current desktop unless overridden.
  virtual void ux_open_url(const std::string& url);
  virtual void open_folder(const std::string& path);
  // Modal message boxes.
  virtual void show_message(const std::string&, const std::string&) {}
  virtual bool ask_ok_cancel(const std::string&, const std::string&) { return false; }
  virtual void show_help_window() = 0;
  // Ends the message loop. Callable from any thread.
  virtual void quit() = 0;
  virtual void on_meeting_notification(const std::string&, const std::string&) {}
  virtual void set_tray_state(std::int32_t state) = 0;
  // Every tick while a session runs (the tray animates its progress).
  virtual void set_tray_state_for_timer(const timer_display& timer);
  virtual std::int32_t get_tray_state() = 0;
  virtual void ux_display_alert_message(const std::string& text) = 0;
  // Offers a released update; OK updates from the release channel.
  virtual void show_update_check_result();
  // The help window.
  virtual bool is_help_window_visible() = 0;
  virtual void set_help_status_text(const std::string& text) = 0;
  virtual void set_help_field(scan_field field, const std::string& text) = 0;
  virtual bool help_check_box(const debug_log_check_box& box) = 0;
  virtual void set_help_check_box(const debug_log_check_box& box, bool checked) = 0;

  // Any thread.
  void queue_event(ui_event event) override;
  void queue_java_script(std::string script);
  ui_event pop_event();
  void queue_alert_message(std::string text);
  // An alert that announces a pause: shown although the pause has begun by then.
  void queue_pause_alert_message(std::string text);

  // One tick; 0 to continue, -1 after too many failing ticks in a row.
  int event_handler();

  // Main thread: the page's and the user's operations.
  void handle_ugs_event(const ZIRudo::Network::API::UserGlobalState& ugs);
  void on_start_pause(std::int64_t minutes);
  void on_start_pause_until_tomorrow();
  void on_end_pause();
  void on_sign_out();
  // The Assistant page finished its first load.
  void on_ui_ready();
  void check_for_updates();
  void load_help_check_boxes();
  void save_help_check_boxes();

  // Whether the page has announced itself ("assistant_ready") since it was last lost.
  bool page_ready() const { return page_ready_; }
  void set_page_ready(bool ready) { page_ready_ = ready; }

  config& settings() { return settings_; }
  FocusManager& focus() { return focus_; }
  const ui_services& services() const { return services_; }

 private:
  void run_tick_steps();
  void handle_event(const ui_event& event);
  void expire_pause();
  void display_focus_time();
  void display_tray_icon(const std::optional<timer_display>& timer);
  void update_status_text();
  void display_offline_time();
  void display_alerts();
  void check_unpause_alert();
  void display_timer_tick(const std::optional<timer_display>& timer);
  void refresh_troubleshooting();
  void refresh_help_info();
  bool is_paused() const;
  // The user's idle time in whole seconds.
  std::int64_t idle_seconds() const;

  bool page_ready_ = false;
  config& settings_;
  FocusManager& focus_;
  ui_services services_;
  bool initialized_ = false;
  ui_event_queue events_;
  alert_queue alerts_;
  status_line status_line_;
  offline_time_prompt offline_prompt_;
  bool unpause_watch_ = false;
  bool session_announced_ = false;
  std::string last_timer_key_;
  help_info_refresh help_info_;
  scan_field_refresh scan_fields_;
  debug_log_mask_watch help_mask_;
  int tick_failures_ = 0;
  int alert_display_calls_ = 0;
};

// The one UI object, created as the platform's UI on first use (on the main thread, before any
// worker thread exists).
ui& ui_instance();

// Supplied by the platform backend.
std::unique_ptr<ui> create_platform_ui(config& settings, FocusManager& focus, ui_services services);

}  // namespace zt
