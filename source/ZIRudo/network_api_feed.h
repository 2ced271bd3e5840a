#pragma once
// What the service has to tell the user: message codes, alerts and web notifications.

#include <string>
#include <vector>

#include "ZIRudo/network_api_records.h"

namespace ZIRudo::Network::API {

MessagesResult get_messages();
AlertsResult get_alerts();
std::vector<WebNotification> get_unread_web_notifications(const std::string& data_key);

// An alert text may carry a link between two backticks: "A`https://u`B" reads as message "AB"
// with url "https://u". Without "://" or a second backtick the text stays whole.
Alert parse_alert(const std::string& raw);

}  // namespace ZIRudo::Network::API
