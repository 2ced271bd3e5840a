#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zentlow_service {

class Database;

struct WebNotification {
  std::int64_t id = 0;
  std::string subject;
  std::string body;
  std::optional<std::string> icon;
  std::optional<std::string> meeting_url;
  std::optional<std::string> expires_at;
};

// What a focus session blocks, as the block-list reply carries it.
struct BlockSettings {
  bool blocking_enabled = true;
  bool block_apps = true;
  std::vector<std::string> block_list;
  std::vector<std::string> extended_domain_list;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BlockSettings, blocking_enabled, block_apps,
                                                block_list, extended_domain_list)

struct FocusSession {
  std::int64_t started_at = 0;
  std::int64_t duration_minutes = 0;
  nlohmann::json options;  // the block-list request's session options
};

// The per-account state that the client pulls: settings, queued message codes and alerts,
// web notifications, the user global state with its focus sessions, and the block lists.
class AccountStateStore {
 public:
  explicit AccountStateStore(Database& database) : database_(database) {}

  nlohmann::json config(std::int64_t account_id);
  void set_config(std::int64_t account_id, const nlohmann::json& config);

  // Codes already waiting are not queued twice: one pull acts on each once.
  void queue_messages(std::int64_t account_id, const std::vector<int>& codes);
  // The waiting codes in queue order; they are delivered once.
  std::vector<int> take_messages(std::int64_t account_id);
  std::vector<int> pending_messages(std::int64_t account_id);

  void add_alert(std::int64_t account_id, const std::string& text);
  std::vector<std::string> take_alerts(std::int64_t account_id);

  std::int64_t add_notification(std::int64_t account_id, const WebNotification& notification);
  std::vector<WebNotification> notifications(std::int64_t account_id);

  // The stored state, before expiry is applied (see effective_state); null when none was set.
  nlohmann::json global_state(std::int64_t account_id);
  void set_global_state(std::int64_t account_id, const nlohmann::json& state);

  BlockSettings block_settings(std::int64_t account_id);
  void set_block_settings(std::int64_t account_id, const BlockSettings& settings);

  // Ends any session still open, records the new one and makes `state` current.
  void start_focus_session(std::int64_t account_id, const FocusSession& session,
                           const nlohmann::json& state);
  void end_focus_session(std::int64_t account_id, std::int64_t now, const nlohmann::json& state);
  nlohmann::json focus_sessions(std::int64_t account_id);

 private:
  Database& database_;
};

}  // namespace zentlow_service
