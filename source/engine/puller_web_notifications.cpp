#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/debug_log.h"
#include "engine/network_failures.h"
#include "engine/puller.h"

namespace zt {

void puller::pull_and_alert_unread_web_notifications() {
  write_debug_log("[puller:pull_and_alert_unread_web_notifications]", log_level::network);
  write_debug_log("Join Meeting: Pulling Web Notifications", log_level::user3);
  const std::string data_key = settings_.data_key.get();
  if (data_key.empty()) return;
  const auto notifications = fetch_or_log("[puller::pull_and_alert_unread_web_notifications]",
                                          [&] { return service_.get_unread_web_notifications(data_key); });
  if (!notifications) return;
  if (last_web_notification_id_ != 0) {
    announce_new_notifications(*notifications);
    return;
  }
  // Notifications that were unread before the client started are not announced.
  write_debug_log("Join Meeting: Dissmissing first pull", log_level::user3);
  for (const auto& notification : *notifications) {
    last_web_notification_id_ = std::max(last_web_notification_id_, notification.id);
  }
  if (last_web_notification_id_ == 0) last_web_notification_id_ = 1;
}

void puller::announce_new_notifications(const std::vector<ZIRudo::Network::API::WebNotification>& notifications) {
  for (const auto& notification : notifications) {
    write_debug_log("Join Meeting: Web Notification: " + notification.subject, log_level::user3);
    write_debug_log("[puller::pull_and_alert_unread_web_notifications] Web Notification: " + notification.subject,
                    log_level::network);
    if (notification.id <= last_web_notification_id_) {
      write_debug_log("Join Meeting: Old Notification, dismissing", log_level::user3);
      continue;
    }
    ui_event event;
    event.type = UI_EVENT_ALERT;
    event.text = notification.subject;
    write_debug_log("Join Meeting: Notification id is greater than last, queuing", log_level::user3);
    if (notification.meeting) {
      write_debug_log("Join Meeting: Notification is meeting, queuing as meeting", log_level::user3);
      event.type = UI_EVENT_MEETING;
      event.meeting = std::make_pair(notification.meeting->expires_at, notification.meeting->meeting_url);
    }
    events_.queue_event(std::move(event));
    last_web_notification_id_ = notification.id;
  }
}

}  // namespace zt
