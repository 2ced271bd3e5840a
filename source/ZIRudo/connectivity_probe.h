#pragma once
// Tells "the internet is down" apart from "the service cannot be reached".

#include <string>

namespace zt::network {

// The environment variable that replaces the probed address (tests point it at loopback).
constexpr const char* probe_url_variable = "ZENTLOW_PROBE_URL";

// The address the probe fetches: ZENTLOW_PROBE_URL when set, else a well-known public site
// over plain HTTP.
std::string connectivity_probe_url();

// True when a plain GET of the probe address completes, whatever its HTTP status.
bool internet_is_reachable();

}  // namespace zt::network
