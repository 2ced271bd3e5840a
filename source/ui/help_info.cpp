/*
 * Builds the help window's support summary from configuration values, with each line ending in
 * CRLF. help_info_refresh throttles that build: it returns nothing for the first few calls, then
 * the built text, or a fixed error text when the build throws.
 */
#include "ui/help_info.h"

#include <exception>

#include "ZIRudo/network_client_identity.h"
#include "config/config.h"
#include "core/debug_log.h"

namespace zt {
namespace {

constexpr const char* line_end = "\r\n";
// Five characters of a shorter key would give most of it away.
constexpr std::size_t shortest_shown_account_key = 11;
constexpr std::size_t shown_account_key_end = 5;

std::string since(time_point then, time_point now) {
  // E.g. the send time followed by the elapsed duration in parentheses, so the summary shows both
  // when something happened and how long ago.
  return time_to_simple_string(then) + " (" + duration_to_string(now - then) + ")";
}

std::string account_key_end(const std::string& key) {
  // Keys shorter than 11 characters, the empty key included, show as "unset". Otherwise only the
  // last 5 characters show; e.g. a 12-character key "abcdefghijkl" gives "hijkl".
  if (key.size() < shortest_shown_account_key) return "unset";
  return key.substr(key.size() - shown_account_key_end);
}

std::string focus_session_text(const focus_session_summary& session) {
  std::string text = session.running ? "(Enabled)" : "(Disabled)";
  // The count and end time appear only when the session has an end time, whether or not it is
  // running.
  if (session.end_time) {
    text += " with " + std::to_string(session.blocked_items) +
            " blocked items until: " + time_to_simple_string(*session.end_time);
  }
  return text;
}

}  // namespace

std::string url_source_text(const std::string& last_browser_seen) {
  return last_browser_seen.empty() ? "no browser seen yet" : last_browser_seen;
}

std::string help_info_text(const config& settings, const focus_session_summary& session, time_point now) {
  // Read once, so the user, computer and platform lines all come from the same snapshot.
  const system_description system = settings.system.get();
  const std::string lines[] = {
      "Current Status: " + settings.status.get().text,
      "Last Successful Send: " + since(settings.last_successful_send, now),
      "Application Running Since: " + since(settings.application_start_time, now) +
          " current: " + time_to_simple_string(now),
      std::string("Application Information: ") + network::client_version +
          " ev: " + time_to_simple_string(settings.daemon_start_time) +
          " sc: " + time_to_simple_string(settings.last_scan_time),
      "Thread Information:  ps: " + time_to_simple_string(settings.last_push_time) +
          " pl: " + time_to_simple_string(settings.last_pull_time),
      std::string(settings.premium_enabled ? "Premium" : "Lite") + " User Information: " + system.user_name +
          "@" + system.computer_name + " : " + account_key_end(settings.account_key.get()),
      "Focus Session Information: " + focus_session_text(session),
      "Platform Version: " + system.os_version,
      "URL Source: " + url_source_text(settings.last_browser_seen.get()),
  };
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

std::optional<std::string> help_info_refresh::refresh(const std::function<std::string()>& build) {
  // The first three calls each add one to calls_ and return nothing. After that calls_ stays at 3,
  // so every later call builds.
  if (calls_ < quiet_calls) {
    ++calls_;
    return std::nullopt;
  }
  try {
    return build();
  } catch (const std::exception& error) {
    write_debug_log(std::string("[ui:refresh_help_info] Caught std::exception: ") + error.what(),
                    log_level::errors);
  } catch (...) {
    write_debug_log("[ui:refresh_help_info] Caught unknown exception!", log_level::errors);
  }
  // Reached only after one of the handlers above has logged the exception.
  return "Error setting help info";
}

}  // namespace zt
