/*
 * A headless ui. Each window, tray and message-box call is logged and recorded into view_ instead
 * of being drawn. The message loop sleeps on a condition variable until the next tick or URI poll
 * is due, or until quit() sets the flag under the same mutex, and returns an exit code.
 */
#include "ui/console_ui.h"

#include <algorithm>
#include <utility>

#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "lifecycle/uri_handoff.h"
#include "ui/alert_sounds.h"
#include "ui/host_scripts.h"

namespace zt {

namespace {

// Keeps each list at no more than kept_entries (256) by dropping the oldest before appending.
template <typename T>
void remember(std::deque<T>& entries, T entry) {
  if (entries.size() >= headless_view::kept_entries) entries.pop_front();
  entries.push_back(std::move(entry));
}

void log_shown(const std::string& what) { write_debug_log("[console_ui] " + what, log_level::user_interface); }

}  // namespace

console_ui::console_ui(config& settings, FocusManager& focus, ui_services services)
    : ui(settings, focus, std::move(services)) {}

// The script is only recorded and is never run, so the page's state does not change.
void console_ui::send_javascript_to_assistant_webview(const std::string& script) {
  log_shown("page script: " + script);
  remember(view_.scripts, script);
}

void console_ui::inject_host_key_script() {
  log_shown("host key script registered");
  ++view_.host_key_registrations;
}

// Queues the same script that a real window runs each time it shows.
void console_ui::show_assistant_window() {
  log_shown("Assistant shown");
  view_.assistant_visible = true;
  send_javascript_to_assistant_webview(show_assistant_script());
}

void console_ui::hide_assistant_window() {
  log_shown("Assistant hidden");
  view_.assistant_visible = false;
}

void console_ui::set_assistant_always_on_top(bool on) {
  log_shown(std::string("Assistant always on top: ") + (on ? "on" : "off"));
  view_.always_on_top = on;
}

void console_ui::set_assistant_height(int height) { view_.page_height = height; }

void console_ui::set_assistant_width(int width) { view_.page_width = width; }

void console_ui::set_assistant_dark_mode(bool on) {
  log_shown(std::string("Assistant dark mode: ") + (on ? "on" : "off"));
  view_.dark_mode = on;
}

void console_ui::reload_assistant_window() {
  log_shown("Assistant page reloaded");
  ++view_.reloads;
}

void console_ui::InitInstance() { write_debug_log("[common_ui]init", log_level::user_interface); }

// on_ui_ready runs before the first wait, so the Assistant counts as loaded as soon as the loop
// starts. The first tick and the first poll are both due at once.
int console_ui::run_message_loop() {
  on_ui_ready();
  clock& time = current_clock();
  const auto tick_interval = std::chrono::milliseconds(tick_interval_ms);
  const auto poll_interval = std::chrono::milliseconds(uri_poll_interval_ms);
  const auto drain_interval = std::chrono::milliseconds(uri_drain_interval_ms);
  auto next_tick = time.monotonic_now();
  auto next_poll = next_tick;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The predicate is checked before sleeping and on every wake, so a quit() made before this
      // wait ends the loop at once instead of being missed.
      time.wait_until(lock, wake_, std::min(next_tick, next_poll), [this] { return quit_requested_; });
      if (quit_requested_) return 0;
    }
    const auto current = time.monotonic_now();
    if (current >= next_tick) {
      // A nonzero result from the UI core's tick ends the loop and becomes its return value.
      if (const int result = event_handler(); result != 0) return result;
      next_tick = current + tick_interval;
    }
    if (current >= next_poll) {
      // Launches that queue up behind a URI are taken one after another, not one a second.
      next_poll = current + (poll_uri_buffer() ? drain_interval : poll_interval);
    }
  }
}

// The flag is set while the mutex is held and notified only after it is released, so the waiter
// sees it either in its predicate check or on wake.
void console_ui::quit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_requested_ = true;
  }
  wake_.notify_all();
}

void console_ui::ux_open_url(const std::string& url) {
  // Recorded first, then the base class opens it as usual.
  remember(view_.opened, url);
  ui::ux_open_url(url);
}

void console_ui::open_folder(const std::string& path) {
  remember(view_.opened, path);
  ui::open_folder(path);
}

void console_ui::show_message(const std::string& text, const std::string& caption) {
  log_shown("message box: " + caption + ": " + text);
  remember(view_.messages, caption + ": " + text);
}

// Shows the question like a message box and gives the preset answer, which is Cancel (false)
// unless set_ok_cancel_answer changed it.
bool console_ui::ask_ok_cancel(const std::string& text, const std::string& caption) {
  show_message(text, caption);
  log_shown(std::string("answered ") + (ok_cancel_answer_ ? "OK" : "Cancel"));
  return ok_cancel_answer_;
}

void console_ui::show_help_window() {
  log_shown("help window shown");
  view_.help_visible = true;
  load_help_check_boxes();
}

void console_ui::set_tray_state(std::int32_t state) {
  log_shown("tray state " + std::to_string(state));
  tray_state_ = state;
  remember(view_.tray_states, state);
}

void console_ui::ux_display_alert_message(const std::string& text) {
  // The sound is only chosen and named in the log and is never played; a silent choice leaves the
  // log line with no sound part.
  const std::string sound = sound_for_alert(text, settings().ui_sounds_on);
  log_shown("alert: " + text + (is_silent_alert_sound(sound) ? "" : " (sound " + sound + ")"));
  remember(view_.alerts, text);
}

// std::map's operator[] inserts false for a bit never set, so an untouched box reads as unticked.
bool console_ui::help_check_box(const debug_log_check_box& box) { return view_.help_check_boxes[box.bit]; }

void console_ui::set_help_check_box(const debug_log_check_box& box, bool checked) {
  view_.help_check_boxes[box.bit] = checked;
}

}  // namespace zt
