/*
 * Dispatches the Assistant page's messages. The JSON text is parsed, and its "event" member picks
 * a handler from a table built on first use. The handler reads what it needs from the message and
 * acts on the ui host, its settings, its services or its focus manager. JSON errors from parsing
 * or from any handler are caught and logged in one place, so a bad message ends only its own
 * handling.
 */
#include "ui/assistant_page_events.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "core/debug_log.h"
#include "focus/focus_manager.h"
#include "ui/assistant_ajax_post.h"
#include "ui/host_scripts.h"
#include "ui/ui.h"
#include "ui/web_page_addresses.h"

namespace zt {

namespace {

using nlohmann::json;
using event_action = std::function<void(ui&, const json&)>;

constexpr const char* log_prefix = "[Zentlow::UI::Assistant::on_respond_to_webview_events]";
constexpr std::uint32_t event_error_level = log_level::errors | log_level::network | log_level::service;

// The member `name` of `message`, or null when absent.
const json& member(const json& message, const char* name) {
  // One shared null is returned by reference for any absent member, so callers test its type
  // instead of checking for absence.
  static const json absent;
  const auto found = message.find(name);
  return found == message.end() ? absent : *found;
}

void pull_global_state(ui& host) { call_service(host.services().pull_and_queue_user_global_state); }

void on_assistant_ready(ui& host, const json&) {
  host.set_page_ready(true);
  host.queue_java_script(client_version_script());
  pull_global_state(host);
}

void on_pause(ui& host, const json& message) {
  const json& duration = member(message, "duration");
  // An integer starts a pause of that length, and an empty string pauses until tomorrow; a
  // non-empty string or any other type is only logged.
  if (duration.is_number_integer()) {
    host.on_start_pause(duration.get<std::int64_t>());
  } else if (duration.is_string() && duration.get_ref<const std::string&>().empty()) {
    host.on_start_pause_until_tomorrow();
  } else {
    write_debug_log(std::string(log_prefix) + ".pause 'duration' was not present as an integer or string",
                    event_error_level);
  }
}

// `count` × `factor`, held within the 64-bit range.
std::int64_t saturated_product(std::int64_t count, std::int64_t factor) {
  // factor must be positive. With factor 60, the count is first clamped to ±(INT64_MAX / 60), so
  // the product cannot overflow; a count of INT64_MAX gives the largest multiple of 60 that fits.
  const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / factor;
  return std::clamp(count, -limit, limit) * factor;
}

void on_start_stillhour(ui& host, const json& message) {
  const json& duration = member(message, "duration");
  if (!duration.is_number_integer()) {
    write_debug_log(std::string(log_prefix) + ".start_stillhour 'duration' was not present as an integer",
                    event_error_level);
    return;
  }
  const std::int64_t length = duration.get<std::int64_t>();
  // A length of zero or less stops the running session instead of starting one.
  if (length <= 0) {
    host.focus().stopSession();
    return;
  }
  // An absent or different duration_unit means minutes. A length in seconds is cut down to whole
  // minutes: 125 gives 120, and 59 gives 0.
  const bool in_seconds = member(message, "duration_unit") == "seconds";
  const std::int64_t session_seconds = in_seconds ? length / 60 * 60 : saturated_product(length, 60);
  // The page adds its blocking options to the message, so all of it goes along.
  host.focus().startSession(session_seconds, message, [&host](const ZIRudo::Network::API::UserGlobalState& state) {
    const std::string script = set_global_state_script(state.raw_json);
    if (!script.empty()) host.queue_java_script(script);
  });
}

void on_update_cached_file(ui& host, const json&) {
  const auto& refresh = host.services().refresh_page_cache;
  // A missing refresh service counts as not cached; the result is only logged.
  const bool cached = refresh && refresh();
  write_debug_log(std::string("[Assistant::on_respond_to_webview_events] successfully cached ztx webview: ") +
                      (cached ? "true" : "false"),
                  log_level::user_interface | log_level::network);
}

void on_set_proxy_settings(ui& host, const json& message) {
  // All members are read first, so a wrong one changes none of the settings.
  const std::string server = message.at("server").get<std::string>();
  const std::string port = message.at("port").get<std::string>();
  const std::string username = message.at("username").get<std::string>();
  const std::string password = message.at("password").get<std::string>();
  const std::string callback_function = message.at("callback_function").get<std::string>();
  config& settings = host.settings();
  settings.proxy_server = server;
  settings.save();
  settings.proxy_port = port;
  settings.save();
  settings.proxy_username = username;
  settings.save();
  settings.proxy_password_hash = password;
  settings.save();
  // The page's callback gets true after all four settings have been stored.
  host.queue_java_script(page_callback_script(callback_function, true));
}

void on_sounds_toggle(ui& host, const json& message) {
  const json& enabled = member(message, "enabled");
  // Anything but a boolean leaves the setting unchanged.
  if (!enabled.is_boolean()) return;
  host.settings().ui_sounds_on = enabled.get<bool>();
  host.settings().save();
}

void on_set_always_on_top(ui& host, const json& message) {
  const json& checked = member(message, "checked");
  if (!checked.is_string()) return;
  // Only the string "true" turns the setting on, and any other string turns it off. The setting is
  // saved before the window follows it.
  const bool on = checked == "true";
  host.settings().assistant_always_on_top = on;
  host.settings().save();
  host.set_assistant_always_on_top(on);
}

void on_set_dark_mode(ui& host, const json& message) {
  const json& enabled = member(message, "enabled");
  // Takes a boolean, or a string that means on only when it is "true"; other types are ignored.
  // Nothing is saved to the settings here.
  if (enabled.is_boolean()) {
    host.set_assistant_dark_mode(enabled.get<bool>());
  } else if (enabled.is_string()) {
    host.set_assistant_dark_mode(enabled == "true");
  }
}

// An integer member as a window dimension; nothing for other types.
std::optional<int> page_pixels(const json& message, const char* name) {
  const json& value = member(message, name);
  if (!value.is_number_integer()) return std::nullopt;
  // Clamped to [0, INT_MAX], so -5 gives 0 and 5000000000 gives INT_MAX. A fractional number gives
  // nothing, and the resize is skipped.
  return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), 0, INT_MAX));
}

const std::map<std::string, event_action>& event_actions() {
  // Events with empty handlers are still listed so that they are not logged as unrecognized.
  // Handlers that use at() throw on a missing member, and the caller catches that.
  static const std::map<std::string, event_action> actions = {
      {"assistant_ready", on_assistant_ready},
      {"open_settings", [](ui&, const json&) {}},
      {"open_help", [](ui& host, const json&) { host.show_help_window(); }},
      {"pause", on_pause},
      {"unpause", [](ui& host, const json&) { host.on_end_pause(); }},
      {"start_stillhour", on_start_stillhour},
      {"update_cached_file", on_update_cached_file},
      {"login_clicked",
       [](ui& host, const json&) { host.ux_open_url(activation_page_url(host.settings().url.get())); }},
      {"check_version", [](ui& host, const json&) { call_service(host.services().get_update); }},
      {"set_proxy_settings", on_set_proxy_settings},
      {"quit", [](ui& host, const json&) { host.quit(); }},
      {"feed_read", [](ui& host, const json&) { host.settings().unread_feed = false; }},
      {"open_url", [](ui& host, const json& message) { host.ux_open_url(message.at("url").get<std::string>()); }},
      {"ajax_post", [](ui& host, const json& message) { start_ajax_post(host, message); }},
      {"check_global_state", [](ui& host, const json&) { pull_global_state(host); }},
      {"close_assistant_window", [](ui& host, const json&) { host.hide_assistant_window(); }},
      {"sounds_toggle", on_sounds_toggle},
      {"set_always_on_top", on_set_always_on_top},
      {"sign_out", [](ui& host, const json&) { host.on_sign_out(); }},
      {"set_dark_mode", on_set_dark_mode},
      {"detach_window", [](ui&, const json&) {}},
      {"wrapper_height_changed",
       [](ui& host, const json& message) {
         if (const auto height = page_pixels(message, "newHeight")) host.set_assistant_height(*height);
       }},
      {"wrapper_width_changed",
       [](ui& host, const json& message) {
         if (const auto width = page_pixels(message, "newWidth")) host.set_assistant_width(*width);
       }},
  };
  return actions;
}

}  // namespace

void on_respond_to_webview_events(ui& host, const std::string& message) {
  // Only json::exception is caught here; other exceptions from a handler pass on to the caller.
  try {
    const json parsed = json::parse(message);
    // A message that is not an object, or that lacks a string "event", throws and is logged below.
    const std::string event = parsed.at("event").get<std::string>();
    const auto action = event_actions().find(event);
    // Unknown events are logged and dropped.
    if (action == event_actions().end()) {
      write_debug_log(std::string(log_prefix) + " event not recognized...", log_level::errors);
      return;
    }
    action->second(host, parsed);
  } catch (const json::exception& error) {
    write_debug_log(std::string(log_prefix) + " Caught nlohmann::json::exception: " + error.what(),
                    event_error_level);
  }
}

}  // namespace zt
