#pragma once
// The weekly check whether the service has released a newer client. The UI tick runs it; the
// UI supplies the offer it shows when there is one.

#include <functional>

#include "ZIRudo/network_api_records.h"
#include "config/config.h"
#include "core/time_utils.h"

namespace zt {

constexpr duration update_check_interval = seconds(604800);  // 7 days

// Where the released version comes from; raises the ZIRudo::Network exceptions.
using released_version_source = std::function<ZIRudo::Network::API::ClientVersion()>;

// The service's "/client_version/zev" over the network.
released_version_source network_released_version();

// Asks the service for its released version when `check_updates` is set and the last check
// is more than a week old (or lies in the future: the clock was set back since), records the
// check in the settings, and calls `offer` when the released version is newer than this
// program. A network failure becomes the error status. True when the check ran.
bool check_for_updates(config& settings, const std::function<void()>& offer,
                       const released_version_source& released_version = network_released_version());

}  // namespace zt
