/*
 * Builds a UserGlobalState from the service's JSON. "state_type" decides whether the raw JSON is
 * kept and whether apps and sites are blocked by default. Missing optional members fall back to
 * defaults, and a missing "updated_at_epoch" takes the current time in whole seconds.
 */
#include "ZIRudo/network_user_global_state.h"

#include "ZIRudo/network_json_members.h"
#include "core/clock.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

// 1 or 2 for a known active state, 0 for anything else.
std::int32_t known_state_type(const nlohmann::json& value) {
  if (!value.is_object()) return 0;
  const auto found = value.find("state_type");
  if (found == value.end() || found->is_null()) return 0;
  // A float such as 1.0 fails is_number_integer, so it is logged as unknown and gives 0.
  if (found->is_number_integer() && (*found == 1 || *found == 2)) return found->get<std::int32_t>();
  zt::write_debug_log("[API::parse_user_global_state] Unknown state_type: " + found->dump(),
                      zt::log_level::network | zt::log_level::errors);
  return 0;
}

}  // namespace

UserGlobalState parse_user_global_state(const nlohmann::json& value) {
  UserGlobalState state;
  state.state_type = known_state_type(value);
  // The raw text is kept only for a known state.
  if (state.state_type != 0) state.raw_json = value.dump();
  state.start_time_epoch = integer_member(value, "start_time_epoch");
  state.expiration = integer_member(value, "expiration");
  state.updated_at_epoch = integer_member(value, "updated_at_epoch")
                               .value_or(static_cast<std::int32_t>(zt::whole_seconds(zt::now())));
  // Blocking follows the state type unless "state" is an object that sets "block_apps_sites".
  state.block_apps_sites = state.state_type != 0;
  if (const nlohmann::json* details = member_if(value, "state", &nlohmann::json::is_object)) {
    state.block_apps_sites = boolean_member(*details, "block_apps_sites").value_or(state.block_apps_sites);
    state.is_timer = boolean_member(*details, "is_timer").value_or(false);
  }
  state.originator = boolean_member(value, "originator").value_or(false);
  return state;
}

// The empty object gives state_type 0, no blocking, no timer, and the current time as
// updated_at_epoch.
UserGlobalState empty_user_global_state() { return parse_user_global_state(nlohmann::json::object()); }

}  // namespace ZIRudo::Network::API
