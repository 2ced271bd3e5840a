#include "ZIRudo/connectivity_probe.h"

#include <cstdlib>
#include <memory>

#include <curl/curl.h>

namespace zt::network {
namespace {

constexpr const char* public_probe_url = "http://example.com/";

// Bounded like every other exchange, so a silent network cannot hold the caller's thread.
constexpr long probe_connect_timeout_seconds = 3;
constexpr long probe_total_timeout_seconds = 10;

// The body is not wanted; accepting it keeps it off standard output.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

std::string connectivity_probe_url() {
  const char* replacement = std::getenv(probe_url_variable);
  return replacement != nullptr && *replacement != '\0' ? replacement : public_probe_url;
}

bool internet_is_reachable() {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                   &curl_easy_cleanup);
  if (!handle) return false;
  const std::string url = connectivity_probe_url();
  curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, probe_connect_timeout_seconds);
  curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, probe_total_timeout_seconds);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, &discard);
  return curl_easy_perform(handle.get()) == CURLE_OK;
}

}  // namespace zt::network
