#pragma once
// The system's time zone as the Windows time-zone key name ("W. Europe Standard Time"), the
// form in which the service receives time-zone changes.

#include <string>

namespace zt {

// The key name of the zone the system is set to; empty when it cannot be determined.
std::string system_time_zone_key_name();

// The Windows key name of an IANA zone ("Europe/Berlin"); empty when ICU knows no mapping.
std::string windows_time_zone_key_name(const std::string& iana_zone);

// The IANA zone this host is set to: the TZ variable, else /etc/timezone, else the target of
// the /etc/localtime link; empty when none of them names a zone.
std::string host_iana_time_zone();

}  // namespace zt
