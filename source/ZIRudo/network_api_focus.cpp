/*
 * Sends the focus-session requests: reading the user's global state, fetching or changing the
 * block list, and relaying the Assistant page's JSON posts. get_blocked_list turns its flags into
 * a single mode parameter. It then copies the known members of the options JSON as form
 * parameters, in the fixed table order. The two data-key calls use the bearer, Accept and UTF-8
 * JSON headers.
 */
#include "ZIRudo/network_api_focus.h"

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_api_replies.h"
#include "ZIRudo/network_exception.h"
#include "ZIRudo/network_json_members.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

// Says how an option's value is read from the JSON and written as text.
enum class option_kind { boolean, text, integer };

struct block_list_option {
  const char* name;
  option_kind kind;
};

// The options the service reads, in the order they are sent.
constexpr block_list_option block_list_options[] = {
    {"focus_session_apps_sites", option_kind::boolean},
    {"focus_session_block_comms", option_kind::boolean},
    {"focus_session_block_apps_sites", option_kind::boolean},
    {"focus_session_name", option_kind::text},
    {"focus_session_sentiment", option_kind::integer},
    {"focus_session_sentiment_set", option_kind::text},
    {"duration_unit", option_kind::text},
    {"v2_project_id", option_kind::integer},
    {"task_id", option_kind::integer},
    {"is_timer", option_kind::boolean},
};

// The parameter text of `option` in `options`, when present with its type.
std::optional<std::string> option_text(const nlohmann::json& options, const block_list_option& option) {
  // Booleans become "1" or "0", and integers become their decimal text, so 25 gives "25". A member
  // that the member helpers do not return gives nullopt, and the option is not sent.
  switch (option.kind) {
    case option_kind::boolean: {
      const auto value = boolean_member(options, option.name);
      if (value) return *value ? "1" : "0";
      return std::nullopt;
    }
    case option_kind::text:
      return text_member(options, option.name);
    case option_kind::integer: {
      const auto value = integer_member(options, option.name);
      if (value) return std::to_string(*value);
      return std::nullopt;
    }
  }
  // Reached only for a kind value outside the enumeration.
  return std::nullopt;
}

void add_block_list_mode(zt::network::request& request, bool focus, std::uint32_t duration,
                         bool end_focus, bool list_only) {
  // The first true flag wins. For example, focus=true with end_focus=true and duration 25 sends
  // only focus and duration "25".
  if (focus) {
    request.add_param("focus", "true");
    request.add_param("duration", std::to_string(duration));
  } else if (end_focus) {
    request.add_param("end_focus", "true");
  } else if (list_only) {
    request.add_param("list_only", "true");
  }
}

}  // namespace

UserGlobalState get_user_global_state(const std::string& data_key) {
  zt::write_debug_log("[API:get_user_global_state]", zt::log_level::network);
  zt::network::request request("/api/resource/user_global_states", web_host(), stored_account_key());
  add_bearer_header(request, data_key);
  add_accept_header(request);
  add_json_content_utf8_header(request);
  const auto response = perform_expecting(request, zt::network::method::get, 200);
  return read_user_global_states_reply(response.body);
}

BlockListResult get_blocked_list(bool focus, std::uint32_t duration, const nlohmann::json& options,
                                 bool end_focus, bool list_only) {
  // With no mode set, the request is never built or sent.
  if (!focus && !end_focus && !list_only) throw Exception("Param Error");
  zt::network::request request("/api/block_list", web_host(), stored_account_key());
  add_accept_header(request);
  add_block_list_mode(request, focus, duration, end_focus, list_only);
  for (const block_list_option& option : block_list_options) {
    // Each option is added only when it has a value, in the order of block_list_options.
    if (const auto text = option_text(options, option)) request.add_param(option.name, *text);
  }
  const auto response = perform_expecting(request, zt::network::method::post, 200);
  return read_block_list_reply(response.body);
}

nlohmann::json post_webview_ajax_request(const std::string& data_key, const std::string& path,
                                         const nlohmann::json& value) {
  zt::write_debug_log("[API:post_webview_ajax_request]", zt::log_level::network);
  zt::network::request request(path, web_host(), stored_account_key());
  add_accept_header(request);
  add_bearer_header(request, data_key);
  add_json_content_utf8_header(request);
  request.set_body(compact_json(value));
  // This post is answered with 201, not 200, and the callback returns the checked JSON unchanged.
  const auto response = perform_expecting(request, zt::network::method::post, 201);
  return read_checked_body(response.body, "[API::post_webview_ajax_request]", service_failure_level,
                           [](nlohmann::json checked) { return checked; });
}

}  // namespace ZIRudo::Network::API
