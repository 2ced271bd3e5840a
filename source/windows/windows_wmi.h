#pragma once
// Questions to the management service (WMI) in its query language.

#include <string>

namespace zt {

// The text value of `property` on the objects that `query` finds in ROOT\CIMV2 (the last of
// at most 50); empty when the service cannot be reached, the query fails or the value is not
// text. Initialises COM on the calling thread for the call; failures are logged.
std::string query_wmi(const std::string& query, const std::string& property);

}  // namespace zt
