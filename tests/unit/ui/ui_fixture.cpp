/*
 * Implements the ui_test fixture. It sets debug logging and update settings and wires a console_ui
 * to services that only count calls and answer from fields the test can set. Its helpers tick the
 * UI under the manual clock, feed it page messages, and return only the scripts and alerts the
 * view gained since the last look.
 */
#include "unit/ui/ui_fixture.h"

#include "core/debug_log.h"
#include "ui/assistant_page_events.h"

namespace zt::testing {

ui_test::ui_test() {
  // Enables the log levels whose lines the UI tests look for, and turns update checks off.
  settings_.debug_log_level = log_level::user3 | log_level::errors | log_level::user_interface | log_level::network | log_level::service;
  settings_.check_updates = false;
  // Signed in, so the page's first load does not open the window by itself.
  settings_.data_key = std::string("0123456789abcdef");
}

// Each service records its call in calls_ and reads the matching fixture field when called. A test
// can therefore change page_refresh_succeeds_, idle_seconds_, update_check_ or page_answer_ after
// the UI is built.
ui_services ui_test::recording_services() {
  ui_services services;
  services.pull_and_queue_user_global_state = [this] { ++calls_.global_state_pulls; };
  services.shove = [this] { ++calls_.shoves; };
  services.refresh_page_cache = [this] {
    ++calls_.page_refreshes;
    return page_refresh_succeeds_;
  };
  services.reset_page_cache = [this] { ++calls_.page_resets; };
  services.get_update = [this] { ++calls_.updates; };
  services.update_from_release_channel = [this] { ++calls_.release_channel_updates; };
  services.check_for_updates = [this](const std::function<void()>& offer) {
    ++calls_.update_checks;
    // An unset update_check_ leaves the check without offering an update.
    if (update_check_) update_check_(offer);
  };
  services.post_page_request = [this](const std::string& data_key, const std::string& path,
                                      const nlohmann::json& params) {
    calls_.page_requests.push_back({data_key, path, params});
    return page_answer_(params);
  };
  services.idle_seconds = [this] { return idle_seconds_; };
  services.connection_test = [] { return std::string("OK (200) — 5ms"); };
  return services;
}

void ui_test::make_ready() { ui_.on_ui_ready(); }

// A nonzero result from event_handler fails the test and returns from this helper at once,
// skipping the remaining ticks.
void ui_test::tick(int count) {
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(ui_.event_handler(), 0);
    clock_.advance(seconds(1) / 4);
  }
}

// One tick handles one event, so capacity ticks empty a full queue.
void ui_test::drain() { tick(static_cast<int>(ui_event_queue::capacity)); }

// Copies the entries past the last seen count, then moves the mark to the end so the next call
// returns only newer scripts.
std::vector<std::string> ui_test::new_scripts() {
  const auto& scripts = ui_.view().scripts;
  std::vector<std::string> fresh(scripts.begin() + static_cast<std::ptrdiff_t>(scripts_seen_), scripts.end());
  scripts_seen_ = scripts.size();
  return fresh;
}

// Same marking scheme as new_scripts, for the alerts the view has shown.
std::vector<std::string> ui_test::new_alerts() {
  const auto& alerts = ui_.view().alerts;
  std::vector<std::string> fresh(alerts.begin() + static_cast<std::ptrdiff_t>(alerts_seen_), alerts.end());
  alerts_seen_ = alerts.size();
  return fresh;
}

// Sends the message as JSON text through the same handler the page's events use.
void ui_test::page_event(const nlohmann::json& message) { on_respond_to_webview_events(ui_, message.dump()); }

}  // namespace zt::testing
