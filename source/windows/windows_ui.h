/*
 * windows_ui implements console_ui for Windows around one Assistant window that holds either the
 * browser control in webview_ or the setup panel in panel_, with panel_state_ recording which of
 * the two is shown. The static dialog_procedure hands window messages to handle_message. The
 * browser path runs create_webview_environment, then on_webview_ready, inject_host_key_script and
 * navigate_to_cached_page, and ends in on_navigation_completed. Size changes wait in pending_size_
 * until the page acknowledges them through on_web_message. The help calls go straight to help_ and
 * the tray calls to tray_.
 */
#pragma once
// The Windows user interface: the Assistant window, with the WebView2 setup panel when the
// runtime is missing, the tray icon it owns with the alert balloons, the help window, and the
// main thread's message loop that drives the UI tick.

#include <windows.h>

#include <atomic>
#include <string>

#include "core/time_utils.h"
#include "ui/console_ui.h"
#include "ui/first_show_refresh.h"
#include "ui/pending_window_size.h"
#include "ui/setup_panel_texts.h"
#include "windows/assistant_tray.h"
#include "windows/assistant_webview.h"
#include "windows/display_power_watch.h"
#include "windows/help_dialog.h"
#include "windows/setup_panel_view.h"
#include "windows/webview2_loader.h"

namespace zt {

// Posted to the Assistant window: show the load error page.
constexpr UINT show_load_error_page_message = WM_APP + 0x64;

// Each console_ui window call is overridden here; the help-window calls are one-line forwards to
// help_.
class windows_ui : public console_ui {
 public:
  // `program_folder` holds WebView2Loader.dll and the WebView2 bootstrapper.
  windows_ui(config& settings, FocusManager& focus, ui_services services, std::string program_folder);
  ~windows_ui() override;

  void send_javascript_to_assistant_webview(const std::string& script) override;
  void inject_host_key_script() override;
  void show_assistant_window() override;
  void show_setup_window() override;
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
  void show_help_window() override { help_.show(); }
  bool is_help_window_visible() override { return help_.visible(); }
  void set_help_status_text(const std::string& text) override { help_.set_text(text); }
  void set_help_field(scan_field field, const std::string& text) override { help_.set_field(field, text); }
  bool help_check_box(const debug_log_check_box& box) override { return help_.checked(box); }
  void set_help_check_box(const debug_log_check_box& box, bool checked) override { help_.set_checked(box, checked); }
  void set_tray_state(std::int32_t state) override;
  void ux_display_alert_message(const std::string& text) override;

  // For tests and the tray: the window and what its panel shows.
  HWND assistant_window() const { return window_; }
  HWND help_window() const { return help_.window(); }
  setup_panel_state panel_state() const { return panel_state_; }
  const assistant_tray& tray() const { return tray_; }

 private:
  static INT_PTR CALLBACK dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR handle_message(UINT message, WPARAM wparam, LPARAM lparam);
  void on_init_dialog(HWND window);
  bool on_command(int id, int notification);
  void on_destroy();
  bool window_is_valid();
  void forget_window();
  bool create_window();
  void create_webview_environment();
  void on_webview_failed(HRESULT result);
  void on_webview_ready();
  void on_navigation_completed();
  void on_web_message(const std::string& json);
  void navigate_to_cached_page();
  void show_ready_page();
  void ping_webview();
  void show_load_error_page();
  // True when the page cache was refreshed.
  bool refresh_page_cache_or_show_load_error();
  void runtime_missing(bool forced);
  void mark_initialized_without_page(const std::string& reason);
  void show_setup_panel(setup_panel_state state, const std::string& detail, bool bring_to_front);
  void hide_setup_panel();
  void run_webview2_installer();
  void on_installer_finished(bool ran, std::uint32_t code_or_error);
  void apply_assistant_window_size(int page_width, int page_height);
  void commit_window_frame(const screen_rect& frame);
  void commit_pending_size();
  void cancel_pending_size();
  void position_assistant_window(int page_width, int page_height);
  void apply_z_order();
  HWND message_box_owner();
  bool signed_in();
  // A page size of 0 means none has been set yet, and the default then applies to each dimension
  // separately.
  int page_width_or_default() const { return page_width_ ? page_width_ : default_page_width; }
  int page_height_or_default() const { return page_height_ ? page_height_ : default_page_height; }

  const std::string program_folder_;
  const DWORD main_thread_;
  const webview2_loader loader_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND active_dialog_ = nullptr;
  // Atomic because quit may be called from any thread while the loop reads this flag.
  std::atomic<bool> running_{false};
  int page_width_ = 0;
  int page_height_ = 0;
  // Holds a requested size until on_web_message sees the page acknowledge the same width and
  // height; only then is it committed.
  pending_window_size pending_size_;
  bool dark_mode_ = false;
  setup_panel_view panel_;
  // page_shown means the browser control is showing; in any other state on_navigation_completed
  // and show_ready_page hide the panel.
  setup_panel_state panel_state_ = setup_panel_state::page_shown;
  std::string panel_detail_;
  bool installer_running_ = false;
  time_point runtime_prompt_time_ = invalid_time();
  bool ready_without_page_ = false;
  // The tray reads this through the lambda passed to tray_, so it always sees the current value.
  bool minimised_by_user_ = false;
  assistant_webview webview_;
  // Together with navigation_pending_, this holds a navigation back until the host key script's
  // registration has finished, whether it succeeded or failed.
  bool host_key_pending_ = false;
  bool navigation_pending_ = false;
  // Id of the registered host key script; it is removed before each new registration, and it stays
  // empty when registration failed.
  std::wstring host_key_script_id_;
  // Cleared by the first show_ready_page, which reloads the page and may start the first-show
  // cache refresh.
  bool first_show_ = true;
  // Makes on_ui_ready run on the first completed navigation only.
  bool page_loaded_once_ = false;
  first_show_refresh first_show_refresh_{"windows_ui"};
  help_dialog help_{*this};
  // Members are built in declaration order, so instance_ and program_folder_ already hold their
  // values when tray_ is built from them; moving tray_ above them would pass it members that are
  // not yet set.
  assistant_tray tray_{*this, instance_, program_folder_ + "/zev/assets/", [this] { return minimised_by_user_; }};
  display_power_watch display_power_;
};

}  // namespace zt
