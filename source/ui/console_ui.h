#pragma once
// A user interface without windows: the main-thread loop ticks the UI core every 250 ms and
// polls for handed-over URIs every second, sleeping until the next of them is due. What a
// window, the tray and message boxes would show is logged and remembered instead (the newest
// entries of each kind), so the whole flow runs, and is tested, headless.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "ui/ui.h"

namespace zt {

// What the user would have seen. Main thread only.
struct headless_view {
  static constexpr std::size_t kept_entries = 256;

  std::deque<std::string> scripts;   // run in the page, oldest first
  std::deque<std::string> alerts;    // balloons
  std::deque<std::string> messages;  // message boxes: caption + ": " + text
  std::deque<std::string> opened;    // web pages and folders
  std::deque<std::int32_t> tray_states;
  bool assistant_visible = false;
  bool help_visible = false;
  bool always_on_top = false;
  bool dark_mode = false;
  int page_height = 0;
  int page_width = 0;
  int reloads = 0;
  int host_key_registrations = 0;
  std::string help_text;
  std::map<scan_field, std::string> help_fields;
  std::map<std::uint32_t, bool> help_check_boxes;  // by debug-log bit
};

class console_ui : public ui {
 public:
  console_ui(config& settings, FocusManager& focus, ui_services services);

  // The answer the headless "user" gives to OK/Cancel questions.
  void set_ok_cancel_answer(bool ok) { ok_cancel_answer_ = ok; }
  const headless_view& view() const { return view_; }

  void send_javascript_to_assistant_webview(const std::string& script) override;
  void inject_host_key_script() override;
  void show_assistant_window() override;
  void hide_assistant_window() override;
  bool is_assistant_window_visible() override { return view_.assistant_visible; }
  void set_assistant_always_on_top(bool on) override;
  void set_assistant_height(int height) override;
  void set_assistant_width(int width) override;
  void set_assistant_dark_mode(bool on) override;
  void reload_assistant_window() override;
  void InitInstance() override;
  // Without a page, the Assistant counts as loaded once the loop runs.
  int run_message_loop() override;
  void quit() override;
  void ux_open_url(const std::string& url) override;
  void open_folder(const std::string& path) override;
  void show_message(const std::string& text, const std::string& caption) override;
  bool ask_ok_cancel(const std::string& text, const std::string& caption) override;
  void show_help_window() override;
  void set_tray_state(std::int32_t state) override;
  std::int32_t get_tray_state() override { return tray_state_; }
  void ux_display_alert_message(const std::string& text) override;
  bool is_help_window_visible() override { return view_.help_visible; }
  void set_help_status_text(const std::string& text) override { view_.help_text = text; }
  void set_help_field(scan_field field, const std::string& text) override { view_.help_fields[field] = text; }
  bool help_check_box(const debug_log_check_box& box) override;
  void set_help_check_box(const debug_log_check_box& box, bool checked) override;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_requested_ = false;
  bool ok_cancel_answer_ = false;
  std::int32_t tray_state_ = TRAY_STATE_NORMAL;
  headless_view view_;
};

}  // namespace zt
