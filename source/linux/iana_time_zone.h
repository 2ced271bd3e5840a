#pragma once
// A Linux host names its time zone the IANA way ("Europe/Berlin"); the service wants the
// Windows key name, which ICU's mapping gives.

#include <string>

namespace zt {

// The Windows key name of an IANA zone ("Europe/Berlin"); empty when ICU knows no mapping.
std::string windows_time_zone_key_name(const std::string& iana_zone);

// The IANA zone this host is set to: the TZ variable, else /etc/timezone, else the target of
// the /etc/localtime link; empty when none of them names a zone.
std::string host_iana_time_zone();

}  // namespace zt
