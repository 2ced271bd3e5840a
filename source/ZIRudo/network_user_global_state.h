#pragma once
// Reading the user global state from the service's JSON.

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_records.h"

namespace ZIRudo::Network::API {

// An absent or null "state_type" gives the empty state. So does any value other than the
// integers 1 and 2: the client knows no other state, and an unknown one must not block.
UserGlobalState parse_user_global_state(const nlohmann::json& value);

// The state of a response that carries none.
UserGlobalState empty_user_global_state();

}  // namespace ZIRudo::Network::API
