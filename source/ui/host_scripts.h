#pragma once
// The scripts the host runs in the Assistant page. Every text or value from outside the
// program is inserted as a JSON literal, so a quote, a backslash or a line break in it can
// neither break the script nor run code in the page (which holds the user's data key); the
// page receives the same text.

#include <string>

#include <nlohmann/json.hpp>

namespace zt {

namespace page_scripts {
inline constexpr const char* feed_updated = "window.ZEV.client.puller(true);";
inline constexpr const char* open_focus_session_window = "ZEV.client.openFocusSessionWindow();";
inline constexpr const char* focus_ended = "ZEV.client.swapFocus(false);";
inline constexpr const char* pause_ended = "ZEV.client.swapPause(false);";
inline constexpr const char* handle_visible = "ZEV.client.handleVisible();";
inline constexpr const char* handle_invisible = "ZEV.client.handleInvisible();";
}  // namespace page_scripts

// `value` as JSON text that is also safe in any script: besides JSON's own escapes, U+2028 and
// U+2029 (line ends to older script engines) and "</" (which ends a script element) are
// escaped; bytes that are not UTF-8 become U+FFFD. A script engine reads back the same value.
std::string script_safe_json(const nlohmann::json& value);
// `text` as one such string literal.
std::string json_string_literal(const std::string& text);

// "ZEV.client.clientVersion(\"3.4.0.9\");", with this program's version.
std::string client_version_script();
// What every showing of the Assistant window runs.
std::string show_assistant_script();
std::string data_status_script(const std::string& status_text);
// `state_json` is the service's JSON text of the user global state; empty when it is not JSON.
std::string set_global_state_script(const std::string& state_json);
// `away_since` in the service's time form.
std::string offline_time_window_script(const std::string& away_since);
std::string timer_tick_script(const std::string& timer_json);
// `callback_function` is the page's own code; `argument` is written compactly.
std::string page_callback_script(const std::string& callback_function, const nlohmann::json& argument);

// Registered to run in every document before the page's scripts: gives whatever the page
// assigns to window.ZTDATA the member analytic_api_key = `data_key` (null when empty).
std::string host_key_script(const std::string& data_key);
// Registered once per browser control: after each burst of resizes the page posts
// "resize_frame_ready" with its inner size in device pixels.
const std::string& resize_acknowledge_script();

}  // namespace zt
