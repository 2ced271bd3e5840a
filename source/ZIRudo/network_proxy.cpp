#include "ZIRudo/network_proxy.h"

#include <cctype>

#include "core/debug_log.h"
#include "core/secret_text.h"

namespace zt::network {
namespace {
constexpr long highest_port = 65535;
}  // namespace

long proxy_port_number(const std::string& text) {
  long port = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    port = port * 10 + (c - '0');
    if (port > highest_port) return 0;
  }
  return port;
}

void apply_proxy(CURL* handle, const proxy_settings& proxy) {
  if (proxy.server.empty() || proxy.port.empty()) {
    curl_easy_setopt(handle, CURLOPT_PROXY, "");  // nor one from the environment
    return;
  }
  curl_easy_setopt(handle, CURLOPT_PROXY, proxy.server.c_str());
  curl_easy_setopt(handle, CURLOPT_PROXYPORT, proxy_port_number(proxy.port));
  curl_easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
  if (proxy.username.empty() || proxy.password.empty()) return;
  const std::string credentials = proxy.username + ":" + proxy.password;
  curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, credentials.c_str());
  write_debug_log("[network] Proxy user:pwd " + proxy.username + ":" + secret_for_log(proxy.password), log_level::network);
}

}  // namespace zt::network
