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

// Shown instead of an address that is not on the user's whitelist.
constexpr const char* non_whitelisted_website = "non-whitelisted website";

// What the records (and anything else the service may see) keep of `url`: only its domain
// unless full addresses are enabled, and the placeholder for an address off the whitelist.
std::string recordable_address(config& settings, const std::string& url);

}  // namespace zt
