#pragma once
// Brings the service's side of the state into the client: message codes and what each asks
// for (alerts, settings, updates, block lists, feed and web notifications), the browser
// support list, the user global state and the default idle activities. What it learns goes
// into the settings or, as UI events, to the UI; it shows nothing itself.

#include <cstdint>
#include <functional>

#include "config/config.h"
#include "engine/daemon_work.h"
#include "engine/pull_service.h"
#include "ui/ui_event.h"

namespace zt {

// What message codes start in other components. An empty function means the component is
// not part of this build; its code is then logged and skipped.
struct puller_followups {
  std::function<void(bool beta)> update_client;
  std::function<void()> refresh_block_list;
};

class puller final : public pull_work {
 public:
  puller(config& settings, ui_event_sink& events, pull_service& service = network_pull_service(),
         puller_followups followups = {});

  // Network failures are logged and absorbed by every operation; other errors leave them.
  void pull_messages() override;
  void pull_config() override;
  void pull_alerts();
  void update_browser_support() override;
  void update_assistant_feed();
  // Touches no member: callable from any thread.
  void pull_and_queue_user_global_state() override;
  void pull_and_alert_unread_web_notifications();
  void update_idle_activity_list() override;

 private:
  void act_on(std::int32_t code);
  void install_browser_support(const ZIRudo::DynamicStructure& list);
  void announce_new_notifications(const std::vector<ZIRudo::Network::API::WebNotification>& notifications);

  config& settings_;
  ui_event_sink& events_;
  pull_service& service_;
  puller_followups followups_;
  // 0 until the first notification pull of this process has completed.
  std::uint64_t last_web_notification_id_ = 0;
};

}  // namespace zt
