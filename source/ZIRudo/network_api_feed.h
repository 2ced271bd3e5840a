#pragma once
// What the service has to tell the user: message codes, alerts and web notifications.

#include <string>
#include <vector>

#include "ZIRudo/network_api_records.h"

namespace ZIRudo::Network::API {

MessagesResult get_messages();
AlertsResult get_alerts();
std::vector<WebNotification> get_unread_web_notifications(const std::string& data_key);

}  // namespace ZIRudo::Network::API
