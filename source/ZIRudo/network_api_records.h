#pragma once
// The typed results of the service operations. Plain values: the caller owns each record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/time_utils.h"

namespace ZIRudo::Network::API {

struct ActivationResult {
  std::string account_key;
  std::string data_key;
  std::string after_activation_path;
};

struct ClientVersion {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t revision = 0;
  std::int32_t build = 0;
};

// Whether a focus session or a similar blocking state runs for the user.
struct UserGlobalState {
  std::int32_t state_type = 0;  // 0: none; 1 or 2: an active state
  std::string raw_json = R"({"state_type": 0})";
  std::optional<std::int32_t> start_time_epoch;
  std::optional<std::int32_t> expiration;
  std::int32_t updated_at_epoch = 0;
  bool block_apps_sites = false;
  bool originator = false;
  bool is_timer = false;
};

struct MessagesResult {
  std::vector<std::int32_t> messages;
  UserGlobalState global_state;
};

struct Alert {
  std::string message;
  std::string url;
};

struct AlertsResult {
  std::vector<Alert> alerts;
  zt::time_point focus_time_until = 0;
  std::int32_t focus_time_duration = -1;
};

struct MeetingInfo {
  std::string expires_at;
  std::string meeting_url;
};

struct WebNotification {
  std::string subject;
  std::string body;
  std::uint64_t id = 0;
  std::optional<MeetingInfo> meeting;
};

struct BlockListResult {
  bool blocking_enabled = false;
  bool block_apps = false;
  std::vector<std::string> block_list;
  std::vector<std::string> extended_domain_list;
  UserGlobalState user_global_state;
};

struct TimezoneEvent {
  std::string timezone;  // the Windows time-zone key name
  double start_time = 0;  // seconds since 1970-01-01 00:00:00 UTC
};

}  // namespace ZIRudo::Network::API
