#pragma once
// The user's focus session (a timed session this client runs, or a blocking state the service
// announces) and what it blocks: answers, on every sample, whether the application or the web
// address in front is blocked. Block lists come from the service in background tasks; no
// network call and no callback ever runs under the manager's lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_records.h"
#include "core/time_utils.h"
#include "focus/background_task.h"
#include "focus/block_list_service.h"
#include "focus/url_blocking.h"

namespace zt {

class config;

class FocusManager final : public url_blocking {
 public:
  // States: idle, blocking announced by the service, a focus session of this client.
  static constexpr std::int32_t state_idle = 0;
  static constexpr std::int32_t state_service_blocking = 1;
  static constexpr std::int32_t state_focus_session = 2;
  // Whether `state` blocks (a blocking state or a focus session).
  static bool isBlockingState(std::int32_t state);

  FocusManager(config& settings, std::shared_ptr<block_list_service> service);
  // Waits for the background tasks.
  ~FocusManager() override;
  FocusManager(const FocusManager&) = delete;
  FocusManager& operator=(const FocusManager&) = delete;

  // The process-wide manager over the process-wide configuration and the service, made on
  // first use.
  static FocusManager& instance();

  using session_started = std::function<void(const ZIRudo::Network::API::UserGlobalState&)>;

  // Follows the user global state the service pushes. False when the state is rejected (an
  // active state without both times); only is_timer has then changed.
  bool respondToUGS(const ZIRudo::Network::API::UserGlobalState& ugs);
  void startSession(std::int64_t seconds_to_focus, const nlohmann::json& options, session_started on_started = {});
  void stopSession();
  void refreshBlockList();
  void clearBlocking();

  // `application_name` lower-case, as the scanner passes it.
  bool shouldBlockApp(const std::string& application_name);
  bool shouldBlockURL(const std::string& url, std::string& redirect_url) override;
  std::int64_t secondsLeft() override;
  bool isInStateOne();
  std::vector<std::string> blockList();

  // One consistent copy of the session, taken under the lock.
  struct session {
    std::int32_t state = state_idle;
    bool is_timer = false;
    bool block_apps = false;
    std::optional<time_point> start_time;
    std::optional<time_point> end_time;
    std::vector<std::string> block_list;
    std::vector<std::string> extended_domain_list;
  };
  session currentSession();

  // Installs `list` as the block list (the unblock marker's filtered copy).
  void replaceBlockList(std::vector<std::string> list);

  // Waits until every background task started so far has finished.
  void waitForBackgroundTasks();

 private:
  void startSessionFor(std::int64_t seconds_to_focus, const nlohmann::json& options, const session_started& on_started);
  void installLists(const ZIRudo::Network::API::BlockListResult& result);

  config& config_;
  std::shared_ptr<block_list_service> service_;
  mutable std::mutex lock_;
  bool block_apps_ = false;
  std::optional<time_point> start_time_;
  std::optional<time_point> end_time_;
  std::int32_t state_ = state_idle;
  bool is_timer_ = false;
  std::vector<std::string> block_list_;
  std::vector<std::string> extended_domain_list_;
  // One per kind; starting a task waits for the previous one of its kind.
  background_task start_task_;
  background_task stop_task_;
  background_task refresh_task_;
};

}  // namespace zt
