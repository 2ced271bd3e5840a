/*
 * Fetches what the service has for the user and passes each body to its reply reader. Messages
 * come from the API host and alerts from the web host, both as account-key forms. Unread web
 * notifications need the data key as a bearer token and are fetched with a GET.
 */
#include "ZIRudo/network_api_feed.h"

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_api_replies.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

constexpr const char* notifications_path = "/api/resource/web_notifications?filter=unread";

}  // namespace

MessagesResult get_messages() {
  zt::write_debug_log("[API:get_messages]", zt::log_level::network);
  const auto response = post_account_form("/messages", api_host());
  return read_messages_reply(response.body);
}

AlertsResult get_alerts() {
  zt::write_debug_log("[API:get_alerts]", zt::log_level::network);
  const auto response = post_account_form("/api/alerts", web_host());
  return read_alerts_reply(response.body);
}

std::vector<WebNotification> get_unread_web_notifications(const std::string& data_key) {
  zt::write_debug_log("[API:get_unread_web_notifications]", zt::log_level::network);
  zt::network::request request(notifications_path, web_host(), stored_account_key());
  add_bearer_header(request, data_key);
  add_accept_header(request);
  add_json_content_utf8_header(request);
  // This request is performed directly rather than through perform_expecting, so the body is
  // logged before the status check. As a result, a response with a failing status still leaves its
  // body in the errors log.
  const zt::network::response response = request.perform(zt::network::method::get);
  zt::write_debug_log(
      "[ZTALERT] NetworkAPI::get_unread_web_notification() is getting response: \"" +
          response.body + "\" from server request \"" + notifications_path + "\"",
      zt::log_level::errors);
  validate_response_status_code(response, 200);
  return read_web_notifications_reply(response.body);
}

}  // namespace ZIRudo::Network::API
