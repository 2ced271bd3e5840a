#pragma once
// Focus sessions and the blocking state: the user global state, the block list, and the
// Assistant page's posts that start or change them.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_records.h"

namespace ZIRudo::Network::API {

UserGlobalState get_user_global_state(const std::string& data_key);

// Exactly one mode, tested in this order: start a focus session of `duration` minutes, end
// the session, or only fetch the lists. None of them raises Exception("Param Error") before
// anything is sent. Known members of an object `options` travel as parameters.
BlockListResult get_blocked_list(bool focus, std::uint32_t duration, const nlohmann::json& options,
                                 bool end_focus, bool list_only);

// Posts `value` to `path` for the Assistant page and returns the service's checked answer.
nlohmann::json post_webview_ajax_request(const std::string& data_key, const std::string& path,
                                         const nlohmann::json& value);

}  // namespace ZIRudo::Network::API
