/*
 * Sends one HEAD request to the configured host with the client's proxy and certificate-trust
 * settings, and turns the outcome into a single line of text: a libcurl error code and message, or
 * the HTTP status and elapsed time.
 */
#include "ui/connection_test.h"

#include <memory>

#include <curl/curl.h>

#include "ZIRudo/network_proxy.h"
#include "ZIRudo/network_trust.h"
#include "config/config.h"

namespace zt {
namespace {
constexpr long connect_timeout_seconds = 3;
constexpr long total_timeout_seconds = 5;
constexpr const char* em_dash = "\xE2\x80\x94";  // U+2014 in UTF-8
}  // namespace

std::string run_connection_test(const config& settings) {
  // The owning pointer runs curl_easy_cleanup on every return path, including the early error
  // returns.
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
  if (!handle) return "Error: Could not initialize curl";
  CURL* const curl = handle.get();
  const std::string url = "https://" + settings.url.get();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  network::apply_peer_trust(curl, settings.corporate_network_workaround);
  curl_easy_setopt(curl, CURLOPT_SSL_ENABLE_ALPN, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, total_timeout_seconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connect_timeout_seconds);
  // Stops libcurl from using signals for its timeouts, which matters when the request runs on a
  // thread other than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  network::apply_proxy(curl, {settings.proxy_server.get(), settings.proxy_port.get(),
                              settings.proxy_username.get(), settings.proxy_password_hash.get()});

  const CURLcode result = curl_easy_perform(curl);
  // A transport failure, including either timeout, returns libcurl's numeric code and text, and no
  // status is read.
  if (result != CURLE_OK) return "CURLE " + std::to_string(result) + ": " + curl_easy_strerror(result);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t elapsed_microseconds = 0;
  // The total time is in microseconds and integer division truncates, so 42999 µs reads as "42ms".
  curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &elapsed_microseconds);
  return "OK (" + std::to_string(status) + ") " + em_dash + " " + std::to_string(elapsed_microseconds / 1000) + "ms";
}

}  // namespace zt
