#include "ZIRudo/network_trust.h"

#include <cstdlib>

namespace zt::network {
namespace {

// Where the system keeps its hashed certificate directory when libcurl was built without one.
constexpr const char* fallback_system_certificate_directory = "/etc/ssl/certs";

// CURLOPT_CAINFO replaces the library's default bundle, so the system store has to stay
// reachable through the certificate directory.
void keep_system_certificate_directory(CURL* handle) {
  char* built_in_directory = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_CAPATH, &built_in_directory) == CURLE_OK &&
      built_in_directory != nullptr) {
    return;  // still in force: setting CURLOPT_CAINFO leaves CURLOPT_CAPATH alone
  }
  curl_easy_setopt(handle, CURLOPT_CAPATH, fallback_system_certificate_directory);
}

}  // namespace

void apply_peer_trust(CURL* handle, bool corporate_network_workaround) {
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, corporate_network_workaround ? 0L : 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  const char* extra_ca_file = std::getenv(extra_ca_file_variable);
  if (extra_ca_file == nullptr || *extra_ca_file == '\0') return;
  curl_easy_setopt(handle, CURLOPT_CAINFO, extra_ca_file);
  keep_system_certificate_directory(handle);
}

}  // namespace zt::network
