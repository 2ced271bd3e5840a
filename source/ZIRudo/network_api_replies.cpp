/*
 * Turns response bodies into the typed records of network_api_records.h. Each public reader wraps
 * its parsing in read_checked_body or with_parse_errors, passing a log tag and level for failures.
 * The checked form gives its callback a JSON value, while the other form parses the raw body
 * itself. Required members are read with at() or required_number, and optional ones through the
 * member helpers with defaults.
 */
#include "ZIRudo/network_api_replies.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_json_members.h"
#include "ZIRudo/network_response_checks.h"
#include "ZIRudo/network_user_global_state.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

constexpr std::uint32_t notification_detail_level = zt::log_level::user3 | zt::log_level::errors;

// Takes the first element of "global_state". A missing, null or empty member gives the empty state
// rather than an error.
UserGlobalState first_global_state(const nlohmann::json& response) {
  const auto states = response.find("global_state");
  if (states == response.end() || states->is_null() || states->empty()) {
    return empty_user_global_state();
  }
  return parse_user_global_state(states->at(0));
}

// A missing or non-text "focus_time_until" gives 0, the record's default.
zt::time_point focus_time_until(const nlohmann::json& response) {
  const auto text = text_member(response, "focus_time_until");
  return text ? zt::time_from_pattern(*text, "%Y%m%dT%H%M%S", -1) : 0;
}

WebNotification read_notification(const nlohmann::json& element) {
  // content, subject, body and id are required, and at() throws when one is missing. icon,
  // expires_at and data are optional.
  const nlohmann::json& content = element.at("content");
  WebNotification notification;
  notification.subject = content.at("subject").get<std::string>();
  notification.body = content.at("body").get<std::string>();
  notification.id = required_number<std::uint64_t>(element.at("id"));
  const std::string icon = text_member(content, "icon").value_or("");
  const std::string expires_at = text_member(element, "expires_at").value_or("");
  std::string meeting_url;
  if (const nlohmann::json* data = member_if(content, "data", &nlohmann::json::is_object)) {
    meeting_url = text_member(*data, "meeting_url").value_or("");
  }
  // A meeting is recorded only when the icon is "meeting" and both the meeting address and the
  // expiry are non-empty. Otherwise the notification has no meeting.
  if (icon == "meeting" && !meeting_url.empty() && !expires_at.empty()) {
    notification.meeting = MeetingInfo{expires_at, meeting_url};
  }
  return notification;
}

BlockListResult read_block_list(const nlohmann::json& checked) {
  BlockListResult result;
  // blocking_enabled and both lists are required. block_apps defaults to false, and an absent
  // user_global_state gives the empty state.
  result.blocking_enabled = checked.at("blocking_enabled").get<bool>();
  result.block_apps = boolean_member(checked, "block_apps").value_or(false);
  result.block_list = checked.at("block_list").get<std::vector<std::string>>();
  result.extended_domain_list = checked.at("extended_domain_list").get<std::vector<std::string>>();
  const auto state = checked.find("user_global_state");
  result.user_global_state =
      state == checked.end() ? empty_user_global_state() : parse_user_global_state(*state);
  return result;
}

std::int32_t version_part(const nlohmann::json& version, const char* name) {
  return required_number<std::int32_t>(version.at(name));
}

ActivationResult read_activation_result(const nlohmann::json& response) {
  ActivationResult result;
  result.account_key = response.at("account_key").get<std::string>();
  // data_key may be absent, but when present it must be a string. A missing account_key throws.
  if (response.contains("data_key")) result.data_key = response.at("data_key").get<std::string>();
  result.after_activation_path = text_member(response, "after_activation_path").value_or("");
  return result;
}

}  // namespace

MessagesResult read_messages_reply(const std::string& body) {
  return read_checked_body(body, "[puller::get_messages]", network_failure_level, [](const nlohmann::json& checked) {
    std::vector<std::int32_t> codes;
    // Each message code is converted separately with required_number, and the global state is read
    // from the same body.
    for (const nlohmann::json& code : checked.at("messages").get<std::vector<nlohmann::json>>()) {
      codes.push_back(required_number<std::int32_t>(code));
    }
    return MessagesResult{std::move(codes), first_global_state(checked)};
  });
}

AlertsResult read_alerts_reply(const std::string& body) {
  return read_checked_body(body, "[API::get_alerts]", network_failure_level, [](const nlohmann::json& checked) {
    AlertsResult result;
    for (const auto& raw : checked.at("alerts").get<std::vector<std::string>>()) {
      result.alerts.push_back(parse_alert(raw));
    }
    // -1 for a missing duration matches AlertsResult's default.
    result.focus_time_duration = integer_member(checked, "focus_time_duration").value_or(-1);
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

std::vector<WebNotification> read_web_notifications_reply(const std::string& body) {
  return with_parse_errors("[API:get_web_notifications]", network_failure_level, [&] {
    std::vector<WebNotification> notifications;
    // Reads the body as a list of notification objects, logging each one with the running count
    // after it is added.
    for (const auto& element : nlohmann::json::parse(body)) {
      notifications.push_back(read_notification(element));
      zt::write_debug_log(
          "[ZTALERT] NetworkAPI::get_unread_web_notification() has added to notifications(" +
              std::to_string(notifications.size()) + ") \"" + notifications.back().subject + "\"",
          notification_detail_level);
    }
    return notifications;
  });
}

UserGlobalState read_user_global_states_reply(const std::string& body) {
  return with_parse_errors("[API::get_user_global_state]", network_failure_level, [&] {
    const nlohmann::json states = nlohmann::json::parse(body);
    // An empty list gives the empty state; otherwise only the first state is used.
    return states.empty() ? empty_user_global_state() : parse_user_global_state(states.at(0));
  });
}

BlockListResult read_block_list_reply(const std::string& body) {
  return read_checked_body(body, "[API::get_blocked_list]", network_failure_level, &read_block_list);
}

ClientVersion read_client_version_reply(const std::string& body) {
  return read_checked_body(body, "[API::get_released_client_version]", service_failure_level,
                           [](const nlohmann::json& checked) {
                             // All four parts are required members of "current_client_version".
                             const nlohmann::json& version = checked.at("current_client_version");
                             return ClientVersion{version_part(version, "major"), version_part(version, "minor"),
                                                  version_part(version, "revision"), version_part(version, "build")};
                           });
}

ZIRudo::DynamicStructure read_browser_support_reply(const std::string& body) {
  return with_parse_errors("[API::get_browser_support_list]", service_failure_level,
                           [&] { return ZIRudo::DynamicStructure::FromJson(nlohmann::json::parse(body)); });
}

ZIRudo::DynamicStructure read_config_reply(const std::string& body) {
  return read_checked_body(body, "[API::get_config]", network_failure_level, [](const nlohmann::json& checked) {
    // Only the "config" member is converted.
    return ZIRudo::DynamicStructure::FromJson(checked.at("config"));
  });
}

ActivationResult read_activation_reply(const std::string& body, bool checked) {
  // checked is true for the form sign-in and false for the token exchange. The token reply skips
  // the checked-body step but still logs parse failures.
  if (checked) {
    return read_checked_body(body, "[API::perform_activate]", service_failure_level, &read_activation_result);
  }
  return with_parse_errors("[API::activate_with_token]", service_failure_level,
                           [&] { return read_activation_result(nlohmann::json::parse(body)); });
}

}  // namespace ZIRudo::Network::API
