#pragma once
// The rules applied to a web address before it is recorded or compared with a block list.

#include <string>

namespace zt {

class config;

// The address cut after its host: with `host_only` (and a scheme) the host alone, otherwise
// scheme and host. Positions in bytes; see the tests for the exact cases.
std::string get_domain(const std::string& url, bool host_only);

// Whether `text` passes the user's whitelist (always, when the whitelist is off).
bool is_data_whitelisted(config& settings, const std::string& text);

}  // namespace zt
