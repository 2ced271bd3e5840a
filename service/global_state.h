#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

namespace zentlow_service {

// The user global state as the client reads it. The client knows the state types
// 1 and 2 and takes an absent or null "state_type" as "no state"; a 0 it would not
// understand, so the idle state is always sent with a null type.

nlohmann::json idle_state(std::int64_t updated_at);

// A focus session that the client started: state type 2 from `start` for `duration_minutes`.
nlohmann::json focus_state(std::int64_t start, std::int64_t duration_minutes, bool block_apps_sites,
                           bool is_timer);

// Checks a state given by an operator and brings it into the form sent to the client: a
// "state_type" of 0 becomes null, "updated_at_epoch" defaults to `now`. Throws
// std::invalid_argument for anything but an object with a state type of none, 0, 1 or 2.
nlohmann::json normalise_state(nlohmann::json state, std::int64_t now);

// The state in force at `now`: an active state whose "expiration" has passed is over.
nlohmann::json effective_state(const nlohmann::json& stored, std::int64_t now);

}  // namespace zentlow_service
