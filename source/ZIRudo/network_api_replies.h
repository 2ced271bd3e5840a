#pragma once
// What the service operations make of a reply's body, apart from the exchange that brought it,
// so that every reader can be fed any text. Each raises ParseError for a body that is not the
// JSON its operation expects, and the checked ones the exception their result-code object "c"
// calls for.

#include <string>
#include <vector>

#include "ZIRudo/network_api_records.h"
#include "ZIRudo/zt_dynamic_structure.h"

namespace ZIRudo::Network::API {

MessagesResult read_messages_reply(const std::string& body);
AlertsResult read_alerts_reply(const std::string& body);
// An alert text may carry a link between two backticks: "A`https://u`B" reads as message "AB"
// with url "https://u". Without "://" or a second backtick the text stays whole.
Alert parse_alert(const std::string& raw);
// An object is walked by its member values, like an array.
std::vector<WebNotification> read_web_notifications_reply(const std::string& body);
// The first of the listed states, or the empty state.
UserGlobalState read_user_global_states_reply(const std::string& body);
BlockListResult read_block_list_reply(const std::string& body);
ClientVersion read_client_version_reply(const std::string& body);
// The whole reply: the list of browsers and how to read their addresses.
ZIRudo::DynamicStructure read_browser_support_reply(const std::string& body);
// The member "config", in the settings file's keys.
ZIRudo::DynamicStructure read_config_reply(const std::string& body);
// The keys of a sign-in: `checked` for the form sign-in, whose reply carries a result code;
// the token sign-in's carries none.
ActivationResult read_activation_reply(const std::string& body, bool checked);

}  // namespace ZIRudo::Network::API
