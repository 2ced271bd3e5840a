// The steps of the UI tick: each keeps one thing the user sees in step with the configuration
// and the focus manager.

#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "focus/focus_manager.h"
#include "ui/host_scripts.h"
#include "ui/string_table.h"
#include "ui/ui.h"

namespace zt {

namespace {

// The window within which an ended pause is moved back; also the distance it is moved.
constexpr duration one_day = seconds(86400);

void log_step(const char* step) {
  write_debug_log(std::string("[ui:event_handler]before ") + step, log_level::user_interface);
}

}  // namespace

// Order matters. expire_pause runs first, so every later step sees this tick's pause state. The
// timer display is built after display_focus_time may have stopped the session. Alerts queued by
// display_focus_time can show in this same tick if they are the oldest. The pause-ended alert from
// check_unpause_alert comes after display_alerts, so it shows on a later tick at the earliest.
void ui::run_tick_steps() {
  expire_pause();
  log_step("display_focus_time");
  display_focus_time();
  const std::optional<timer_display> timer = make_timer_display(focus_.currentSession(), now());
  log_step("display_tray_icon");
  display_tray_icon(timer);
  log_step("update_status_text");
  update_status_text();
  log_step("display_offline_time");
  display_offline_time();
  log_step("display_alerts");
  display_alerts();
  log_step("check_unpause_alert");
  check_unpause_alert();
  display_timer_tick(timer);
  log_step("refresh_troubleshooting");
  refresh_troubleshooting();
  log_step("check_for_updates");
  check_for_updates();
  log_step("refresh_help_info");
  refresh_help_info();
}

// With no idle service the user always counts as active.
std::int64_t ui::idle_seconds() const { return services_.idle_seconds ? services_.idle_seconds() : 0; }

// Disabled logging counts as paused regardless of paused_until.
bool ui::is_paused() const { return !settings_.logging_enabled || now() < settings_.paused_until.load(); }

void ui::expire_pause() {
  // Moving an ended pause a day back makes this happen once per pause.
  const time_point current = now();
  const time_point paused_until = settings_.paused_until;
  // Example: a pause that ended 10 seconds ago is set to exactly one day before now and saved. On
  // the next tick the difference is no longer under one_day, so it is not saved again. A pause
  // that ended more than a day ago is left as it is.
  if (paused_until < current && current - paused_until < one_day) {
    settings_.paused_until = current - one_day;
    settings_.save();
  }
}

void ui::display_focus_time() {
  const FocusManager::session session = focus_.currentSession();
  if (session.state != FocusManager::state_focus_session) return;
  // The first tick of a session announces it; later ticks only check for its end.
  if (!session_announced_) {
    session_announced_ = true;
    queue_alert_message(session.is_timer ? "Timer started." : "Focus session started.");
  } else if (!session.end_time || now() >= *session.end_time) {
    session_announced_ = false;
    focus_.stopSession();
    queue_alert_message(session.is_timer ? "Timer ended." : "Focus session ended.");
    queue_java_script(page_scripts::focus_ended);
  }
}

void ui::display_tray_icon(const std::optional<timer_display>& timer) {
  const bool paused = is_paused();
  // A running session drives the tray through set_tray_state_for_timer on every tick, unless
  // paused: a pause outranks a session.
  if (!paused && timer) {
    set_tray_state_for_timer(*timer);
    return;
  }
  // Precedence is paused, then blocking, then status error, then unread feed, else normal. For
  // example, blocking with an unread feed shows the blocking state.
  std::int32_t state = TRAY_STATE_NORMAL;
  if (paused) {
    state = TRAY_STATE_PAUSED;
  } else if (focus_.isInStateOne()) {
    state = TRAY_STATE_BLOCKING;
  } else if (settings_.status.get().is_error == 1) {
    state = TRAY_STATE_STATUS_ERROR;
  } else if (settings_.unread_feed) {
    state = TRAY_STATE_UNREAD_FEED;
  }
  // The platform is asked only on a change, not every 250 ms.
  if (state != get_tray_state()) set_tray_state(state);
}

void ui::update_status_text() {
  // Stored keys count as signed in until the workers' check with the service says otherwise:
  // the tick must never wait for the network.
  const bool signed_in = settings_.activated || (!settings_.account_key.get().empty() && !settings_.data_key.get().empty());
  // status_line_ returns a text only when the line changed, so the page gets a script only then.
  const std::optional<std::string> changed = status_line_.update(settings_, signed_in, is_paused());
  if (changed) queue_java_script(data_status_script(*changed));
}

void ui::display_offline_time() {
  // On ticks skipped here offline_prompt_ is not shown the idle time at all: without premium and
  // offline time, while paused, during idle activity or during a focus session.
  if (!settings_.premium_enabled || !settings_.offline_time_enabled || is_paused() ||
      settings_.current_is_idle_activity || focus_.currentSession().state == FocusManager::state_focus_session) {
    return;
  }
  const std::optional<time_point> away_since = offline_prompt_.observe(idle_seconds(), settings_.idle_time_away, now());
  if (!away_since) return;
  queue_java_script(offline_time_window_script(time_to_api_string(*away_since)));
  // The script waits in the event queue, so the page receives it on a later tick than the window
  // is shown.
  show_assistant_window();
}

void ui::display_alerts() {
  // Counts every call, with or without an alert, for the log line below.
  ++alert_display_calls_;
  const std::optional<queued_alert> alert = alerts_.pop_alert();
  // Alerts that come due while paused are dropped, not kept for later.
  if (!alert || alert->text.empty() || (is_paused() && !alert->shown_while_paused)) return;
  write_debug_log("[ZTALERT] ui::display_alerts() is showing alert: \"" + alert->text +
                      "\" on callCount: " + std::to_string(alert_display_calls_),
                  log_level::errors);
  ux_display_alert_message(alert->text);
}

void ui::check_unpause_alert() {
  // A running pause arms the watch, and the first tick after it ends fires once. on_end_pause sets
  // paused_until a second into the past, so ending a pause by hand also fires.
  if (now() < settings_.paused_until.load()) {
    unpause_watch_ = true;
  } else if (unpause_watch_) {
    queue_alert_message(status_text("alert_message_pause_ended"));
    unpause_watch_ = false;
    queue_java_script(page_scripts::pause_ended);
  }
}

void ui::display_timer_tick(const std::optional<timer_display>& timer) {
  if (!timer || !page_ready_ || !is_assistant_window_visible()) {
    // The first tick after the window shows again sends the value at once.
    last_timer_key_.clear();
    return;
  }
  // A script is queued only when the kind or the displayed text changes, not on every tick.
  const std::string key = timer->kind + ":" + timer->display;
  if (key == last_timer_key_) return;
  last_timer_key_ = key;
  queue_java_script(timer_tick_script(timer_tick_json(*timer)));
}

void ui::refresh_troubleshooting() {
  // Only while the help window is visible. The check boxes reload only when debug_log_level has
  // changed since the last check.
  if (!is_help_window_visible()) return;
  if (help_mask_.changed(settings_.debug_log_level)) load_help_check_boxes();
  for (const scan_field_text& field : scan_fields_.refresh(settings_, idle_seconds())) {
    set_help_field(field.field, field.text);
  }
}

void ui::refresh_help_info() {
  const std::optional<std::string> text = help_info_.refresh([this] {
    const FocusManager::session session = focus_.currentSession();
    focus_session_summary summary;
    summary.running = session.state == FocusManager::state_focus_session;
    summary.end_time = session.end_time;
    summary.blocked_items = session.block_list.size();
    return help_info_text(settings_, summary, now());
  });
  // The help window's status line is set only when refresh returns a text.
  if (text) set_help_status_text(*text);
}

void ui::check_for_updates() {
  // Called on every tick; the service decides when to check. The offer calls back into
  // show_update_check_result, which asks the user first.
  if (services_.check_for_updates) services_.check_for_updates([this] { show_update_check_result(); });
}

void ui::load_help_check_boxes() {
  load_debug_log_check_boxes(settings_, [this](const debug_log_check_box& box, bool checked) {
    set_help_check_box(box, checked);
  });
}

void ui::save_help_check_boxes() {
  save_debug_log_check_boxes(settings_, [this](const debug_log_check_box& box) { return help_check_box(box); });
}

}  // namespace zt
