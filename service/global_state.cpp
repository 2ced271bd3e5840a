/*
 * Builds, checks and ages the global-state objects handed to the client, all as plain
 * nlohmann::json values.
 */
#include "global_state.h"

#include <stdexcept>

namespace zentlow_service {

using nlohmann::json;

json idle_state(std::int64_t updated_at) {
  return json{{"state_type", nullptr}, {"updated_at_epoch", updated_at}};
}

json focus_state(std::int64_t start, std::int64_t duration_minutes, bool block_apps_sites,
                 bool is_timer) {
  // With start 1000 and 25 minutes, "expiration" is 1000 + 25 * 60 = 2500.
  return json{{"state_type", 2},
              {"start_time_epoch", start},
              {"expiration", start + duration_minutes * 60},
              {"updated_at_epoch", start},
              {"state", {{"block_apps_sites", block_apps_sites}, {"is_timer", is_timer}}}};
}

json normalise_state(json state, std::int64_t now) {
  if (!state.is_object()) {
    throw std::invalid_argument("the global state must be an object");
  }
  const auto type = state.find("state_type");
  // An integer 1 or 2 is kept as it is. A float such as 1.0, a string, or 3 throws, and an absent
  // key becomes null.
  if (type != state.end() && !type->is_null()) {
    if (!type->is_number_integer() || type->get<std::int64_t>() < 0 ||
        type->get<std::int64_t>() > 2) {
      throw std::invalid_argument("\"state_type\" must be null, 0, 1 or 2");
    }
    if (type->get<std::int64_t>() == 0) {
      *type = nullptr;
    }
  } else {
    state["state_type"] = nullptr;
  }
  if (!state.contains("updated_at_epoch")) {
    state["updated_at_epoch"] = now;
  }
  return state;
}

json effective_state(const json& stored, std::int64_t now) {
  // Anything that is not an object is replaced by an idle state stamped `now`. An object with no
  // active type is returned untouched.
  if (!stored.is_object() || stored.value("state_type", json()).is_null()) {
    return stored.is_object() ? stored : idle_state(now);
  }
  const auto expiration = stored.find("expiration");
  if (expiration != stored.end() && expiration->is_number_integer() &&
      expiration->get<std::int64_t>() < now) {
    // The idle state is dated at the expiration, not at `now`: a stored expiration of 2500 read at
    // 3000 gives "updated_at_epoch" 2500.
    return idle_state(expiration->get<std::int64_t>());
  }
  return stored;
}

}  // namespace zentlow_service
