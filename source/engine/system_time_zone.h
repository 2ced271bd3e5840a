#pragma once
// The system's time zone as the Windows time-zone key name ("W. Europe Standard Time"), the
// form in which the service receives time-zone changes. Each platform supplies it.

#include <string>

namespace zt {

// The key name of the zone the system is set to; empty when it cannot be determined.
std::string system_time_zone_key_name();

}  // namespace zt
