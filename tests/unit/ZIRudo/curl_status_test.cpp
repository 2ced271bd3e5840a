// The user-facing text of each libcurl failure, and the connectivity probe that tells a dead
// internet connection apart from an unreachable service.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZIRudo/connectivity_probe.h"
#include "ZIRudo/curl_status.h"
#include "support/loopback_http_listener.h"
#include "ui/string_table.h"
#include "support/environment_variables.h"

namespace zt::network {
namespace {

// Codes with a text of their own map to it directly. CURLE_OK maps to its own name. Any other code
// gets the unhandled-error text, then its number, "): " and libcurl's own description:
// CURLE_PEER_FAILED_VERIFICATION expects that text followed by "60): " and curl_easy_strerror's
// message.
TEST(CurlStatusText, FixedTextPerCode) {
  const std::vector<std::pair<CURLcode, std::string>> cases = {
      {CURLE_OK, "CURLE_OK"},
      {CURLE_COULDNT_RESOLVE_PROXY, status_text("status_error_proxy_settings")},
      {CURLE_COULDNT_CONNECT, status_text("status_error_internet_unavailable")},
      {CURLE_OPERATION_TIMEDOUT, status_text("status_error_connection_timeout")},
      {CURLE_SSL_CONNECT_ERROR, status_text("status_error_firewall_blocking")},
      {CURLE_PEER_FAILED_VERIFICATION, status_text("status_error_unhandled_error") +
                                           "60): " + curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION)},
      {CURLE_GOT_NOTHING,
       status_text("status_error_unhandled_error") + "52): " + curl_easy_strerror(CURLE_GOT_NOTHING)},
  };
  for (const auto& [code, text] : cases) {
    // The streamed code shows which row of the shared loop failed.
    EXPECT_EQ(curl_status_text(code), text) << "code " << code;
  }
}

// Codes 6, 55 and 56 ask the probe; its answer decides the text.
TEST(CurlStatusText, ProbeDecidesBetweenDnsAndInternet) {
  const zt::testing::loopback_http_listener working_site;
  // Nothing listens on the closed loopback port, so a probe of this URL fails, while working_site
  // answers.
  const std::string dead_site =
      "http://127.0.0.1:" + std::to_string(zt::testing::closed_loopback_port()) + "/";
  for (const CURLcode code : {CURLE_COULDNT_RESOLVE_HOST, CURLE_SEND_ERROR, CURLE_RECV_ERROR}) {
    SCOPED_TRACE(code);
    // The probe takes its URL from this environment variable at each call, so switching it between
    // calls flips the answer for the same code.
    zt::testing::set_environment_variable(probe_url_variable, working_site.url().c_str());
    EXPECT_EQ(curl_status_text(code), status_text("status_error_unable_to_resolve"));
    zt::testing::set_environment_variable(probe_url_variable, dead_site.c_str());
    EXPECT_EQ(curl_status_text(code), status_text("status_error_internet_unavailable"));
  }
  // Unset so that later tests do not probe the test listener.
  zt::testing::unset_environment_variable(probe_url_variable);
  // Three codes, each probing working_site once, give exactly three requests.
  EXPECT_EQ(working_site.request_heads().size(), 3u);
}

}  // namespace
}  // namespace zt::network
