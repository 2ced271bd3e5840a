#include "lifecycle/client_version.h"

#include <cstdio>
#include <tuple>

namespace zt {
namespace {

using ZIRudo::Network::API::ClientVersion;

auto components(const ClientVersion& version) {
  return std::tie(version.major, version.minor, version.revision, version.build);
}

ClientVersion parsed_version(const char* text) {
  ClientVersion version;
  std::sscanf(text, "%d.%d.%d.%d", &version.major, &version.minor, &version.revision, &version.build);
  return version;
}

}  // namespace

ClientVersion own_client_version() {
  static const ClientVersion own = parsed_version(program_version);
  return own;
}

bool is_newer(const ClientVersion& released, const ClientVersion& own) {
  return components(released) > components(own);
}

bool is_newer_than_own(const ClientVersion& released) { return is_newer(released, own_client_version()); }

std::string version_text(const ClientVersion& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.revision) + "." + std::to_string(version.build);
}

}  // namespace zt
