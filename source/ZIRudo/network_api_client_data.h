#pragma once
// What the service tells the client about itself: the released version, the browser support
// list and the settings it pushes.

#include "ZIRudo/network_api_records.h"
#include "ZIRudo/zt_dynamic_structure.h"

namespace ZIRudo::Network::API {

ClientVersion get_released_client_version();
// The whole response: the list of browsers and how to read their addresses.
ZIRudo::DynamicStructure get_browser_support_list();
// The member "config" of the response, in the settings file's keys.
ZIRudo::DynamicStructure get_config();

}  // namespace ZIRudo::Network::API
