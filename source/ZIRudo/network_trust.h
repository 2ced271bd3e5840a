#pragma once
// Which server certificates one libcurl handle accepts.

#include <curl/curl.h>

namespace zt::network {

// The environment variable naming a PEM file of certificates trusted besides the system's.
constexpr const char* extra_ca_file_variable = "ZENTLOW_CA_FILE";

// Host names are always verified strictly. The peer is verified against the system's
// certificate store plus the certificates of ZENTLOW_CA_FILE when that is set, unless the
// corporate-network workaround turns peer verification off.
void apply_peer_trust(CURL* handle, bool corporate_network_workaround);

}  // namespace zt::network
