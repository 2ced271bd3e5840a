#pragma once
// This program's version as the four numbers the service publishes for its released client,
// and the comparison that decides whether a released version is an update.

#include <string>

#include "ZIRudo/network_api_records.h"
#include "version/program_version.h"

namespace zt {

// The running program's version (major, minor, revision, build), read from the build's version text.
ZIRudo::Network::API::ClientVersion own_client_version();

// True when `released` is later than `own`: the first component that differs decides.
bool is_newer(const ZIRudo::Network::API::ClientVersion& released, const ZIRudo::Network::API::ClientVersion& own);
bool is_newer_than_own(const ZIRudo::Network::API::ClientVersion& released);

// "major.minor.revision.build".
std::string version_text(const ZIRudo::Network::API::ClientVersion& version);

}  // namespace zt
