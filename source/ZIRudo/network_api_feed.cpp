#include "ZIRudo/network_api_feed.h"

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_json_members.h"
#include "ZIRudo/network_response_checks.h"
#include "ZIRudo/network_user_global_state.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

constexpr std::uint32_t notification_detail_level = zt::log_level::user3 | zt::log_level::errors;
constexpr const char* notifications_path = "/api/resource/web_notifications?filter=unread";

UserGlobalState first_global_state(const nlohmann::json& response) {
  const auto states = response.find("global_state");
  if (states == response.end() || states->is_null() || states->empty()) {
    return empty_user_global_state();
  }
  return parse_user_global_state(states->at(0));
}

zt::time_point focus_time_until(const nlohmann::json& response) {
  const auto text = text_member(response, "focus_time_until");
  return text ? zt::time_from_pattern(*text, "%Y%m%dT%H%M%S", -1) : 0;
}

WebNotification read_notification(const nlohmann::json& element) {
  const nlohmann::json& content = element.at("content");
  WebNotification notification;
  notification.subject = content.at("subject").get<std::string>();
  notification.body = content.at("body").get<std::string>();
  notification.id = element.at("id").get<std::uint64_t>();
  const std::string icon = text_member(content, "icon").value_or("");
  const std::string expires_at = text_member(element, "expires_at").value_or("");
  std::string meeting_url;
  if (const nlohmann::json* data = member_if(content, "data", &nlohmann::json::is_object)) {
    meeting_url = text_member(*data, "meeting_url").value_or("");
  }
  if (icon == "meeting" && !meeting_url.empty() && !expires_at.empty()) {
    notification.meeting = MeetingInfo{expires_at, meeting_url};
  }
  return notification;
}

}  // namespace

MessagesResult get_messages() {
  zt::write_debug_log("[API:get_messages]", zt::log_level::network);
  const auto response = post_account_form("/messages", api_host());
  return read_checked_body(response, "[puller::get_messages]", network_failure_level,
                           [](const nlohmann::json& checked) {
                             return MessagesResult{
                                 checked.at("messages").get<std::vector<std::int32_t>>(),
                                 first_global_state(checked)};
                           });
}

AlertsResult get_alerts() {
  zt::write_debug_log("[API:get_alerts]", zt::log_level::network);
  const auto response = post_account_form("/api/alerts", web_host());
  return read_checked_body(response, "[API::get_alerts]", network_failure_level,
                           [](const nlohmann::json& checked) {
                             AlertsResult result;
                             for (const auto& raw : checked.at("alerts").get<std::vector<std::string>>()) {
                               result.alerts.push_back(parse_alert(raw));
                             }
                             result.focus_time_duration =
                                 integer_member(checked, "focus_time_duration").value_or(-1);
                             result.focus_time_until = focus_time_until(checked);
                             return result;
                           });
}

Alert parse_alert(const std::string& raw) {
  zt::write_debug_log("[API::get_alerts] Raw alert: " + raw, zt::log_level::network);
  Alert alert{raw, ""};
  if (raw.size() >= 3 && raw.find("://") != std::string::npos) {
    const auto first = raw.find('`');
    const auto last = raw.rfind('`');
    if (first != std::string::npos && first != last) {
      alert.url = raw.substr(first + 1, last - first - 1);
      alert.message = raw.substr(0, first) + raw.substr(last + 1);
    }
  }
  zt::write_debug_log("[API::get_alerts] Final Alert message: " + alert.message + " url: " + alert.url,
                      zt::log_level::network);
  return alert;
}

std::vector<WebNotification> get_unread_web_notifications(const std::string& data_key) {
  zt::write_debug_log("[API:get_unread_web_notifications]", zt::log_level::network);
  zt::network::request request(notifications_path, web_host(), stored_account_key());
  add_bearer_header(request, data_key);
  add_accept_header(request);
  add_json_content_utf8_header(request);
  const zt::network::response response = request.perform(zt::network::method::get);
  zt::write_debug_log(
      "[ZTALERT] NetworkAPI::get_unread_web_notification() is getting response: \"" +
          response.body + "\" from server request \"" + notifications_path + "\"",
      zt::log_level::errors);
  validate_response_status_code(response, 200);
  return with_parse_errors("[API:get_web_notifications]", network_failure_level, [&] {
    std::vector<WebNotification> notifications;
    // An object is walked by its member values, like an array.
    for (const auto& element : nlohmann::json::parse(response.body)) {
      notifications.push_back(read_notification(element));
      zt::write_debug_log(
          "[ZTALERT] NetworkAPI::get_unread_web_notification() has added to notifications(" +
              std::to_string(notifications.size()) + ") \"" + notifications.back().subject + "\"",
          notification_detail_level);
    }
    return notifications;
  });
}

}  // namespace ZIRudo::Network::API
