#pragma once
// The help window's check that the service's web host answers over HTTPS from this computer,
// through the user's proxy and with the client's certificate trust.

#include <string>

namespace zt {

class config;

// A HEAD request to "https://" + the setting "url"; blocks for at most 5 seconds. Gives
// "OK (200) — 42ms" (HTTP status, elapsed milliseconds), or "CURLE 7: " + libcurl's text.
std::string run_connection_test(const config& settings);

}  // namespace zt
