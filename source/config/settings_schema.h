#pragma once
// The persisted settings in file order: one list that both loading and saving walk, so a key
// can never be read under one name and written under another.

#include "config/config.h"

namespace zt {

enum class save_rule {
  always,
  never,                    // read from the file, never written back
  when_not_empty,           // a text written only when it holds something
  with_team_key,            // written only while an enterprise team key is set
  with_team_key_when_true,  // as above, and only when the flag is set
};

// The shortest wait between two scans, pushes or pulls. A zero wait runs a loop back to back,
// flooding the service with requests and the debug log with lines.
constexpr duration shortest_interval = seconds(1);

// `visit` has overloads text, flag, integer, mask, span (a duration), interval (a duration
// that paces a loop, never below shortest_interval), moment (a time point), team_mode, list
// and mirrors; each receives the key, the field and its save rule.
template <class Config, class Visitor>
void visit_settings(Config& c, Visitor& visit) {
  visit.text("ux", c.ux, save_rule::always);
  visit.text("account_key", c.account_key, save_rule::always);
  visit.text("data_key", c.data_key, save_rule::always);
  visit.text("enterprise_team_key", c.enterprise_team_key, save_rule::when_not_empty);
  visit.team_mode("enterprise_user_mode", c.enterprise_user_mode, save_rule::with_team_key);
  visit.text("enterprise_feedback_url", c.enterprise_feedback_url, save_rule::with_team_key);
  visit.flag("enterprise_flag_for_uninstall", c.enterprise_flag_for_uninstall, save_rule::with_team_key_when_true);
  visit.span("focus_session_default_length", c.focus_session_default_length, save_rule::always);
  visit.interval("scan_interval", c.scan_interval, save_rule::always);
  visit.span("scan_partial_split_interval", c.scan_partial_split_interval, save_rule::always);
  visit.interval("push_interval", c.push_interval, save_rule::always);
  visit.span("push_initial_interval", c.push_initial_interval, save_rule::always);
  visit.interval("pull_interval", c.pull_interval, save_rule::always);
  visit.span("pull_initial_interval", c.pull_initial_interval, save_rule::always);
  visit.text("url", c.url, save_rule::always);
  visit.text("api_url", c.api_url, save_rule::always);
  visit.flag("ssl_enabled", c.ssl_enabled, save_rule::never);
  visit.flag("corporate_network_workaround", c.corporate_network_workaround, save_rule::always);
  visit.flag("auto_start", c.auto_start, save_rule::always);
  visit.flag("partial_scanning_enabled", c.partial_scanning_enabled, save_rule::always);
  visit.flag("check_updates", c.check_updates, save_rule::always);
  visit.moment("last_update_check", c.last_update_check, save_rule::always);
  visit.moment("last_successful_send", c.last_successful_send, save_rule::always);
  visit.text("proxy_server", c.proxy_server, save_rule::always);
  visit.text("proxy_port", c.proxy_port, save_rule::always);
  visit.text("proxy_username", c.proxy_username, save_rule::always);
  visit.text("proxy_password_hash", c.proxy_password_hash, save_rule::always);
  visit.flag("proxy_detect_enabled", c.proxy_detect_enabled, save_rule::always);
  visit.flag("logging_enabled", c.logging_enabled, save_rule::always);
  visit.flag("full_urls_enabled", c.full_urls_enabled, save_rule::always);
  visit.flag("window_titles_enabled", c.window_titles_enabled, save_rule::always);
  visit.flag("whitelist_enabled", c.whitelist_enabled, save_rule::always);
  visit.integer("idle_time_start", c.idle_time_start, save_rule::always);
  visit.integer("idle_time_away", c.idle_time_away, save_rule::always);
  visit.integer("idle_activity_max_away", c.idle_activity_max_away, save_rule::always);
  visit.flag("offline_time_enabled", c.offline_time_enabled, save_rule::always);
  visit.mask("debug_log_level", c.debug_log_level, save_rule::always);
  visit.flag("debug_log_send_enabled", c.debug_log_send_enabled, save_rule::always);
  visit.flag("first_time_running", c.first_time_running, save_rule::always);
  visit.moment("paused_until", c.paused_until, save_rule::always);
  visit.flag("pausing_allowed", c.pausing_allowed, save_rule::always);
  visit.flag("quitting_allowed", c.quitting_allowed, save_rule::always);
  visit.flag("focused_time_allowed", c.focused_time_allowed, save_rule::always);
  visit.flag("goto_dashboard_allowed", c.goto_dashboard_allowed, save_rule::always);
  visit.flag("log_idle_enabled", c.log_idle_enabled, save_rule::always);
  visit.flag("premium_enabled", c.premium_enabled, save_rule::always);
  visit.integer("firefox_level", c.firefox_level, save_rule::always);
  visit.flag("first_grabber_enabled", c.first_grabber_enabled, save_rule::always);
  visit.flag("backup_log", c.backup_log, save_rule::always);
  visit.flag("ui_sounds_on", c.ui_sounds_on, save_rule::always);
  visit.flag("assistant_always_on_top", c.assistant_always_on_top, save_rule::always);
  visit.text("last_version_launched", c.last_version_launched, save_rule::always);
  visit.list("whitelist", c.whitelist, save_rule::always);
  visit.list("idle_activities", c.idle_activities, save_rule::never);
  visit.mirrors("mirrored_accounts", c.mirrored_accounts, save_rule::always);
}

}  // namespace zt
