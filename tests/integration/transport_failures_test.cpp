// Exchanges that fail before an HTTP status arrives: each ends as CurlError with the text the
// user is shown, and the libcurl code in the log.
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZIRudo/connectivity_probe.h"
#include "ZIRudo/network_api.h"
#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "integration/client_fixture.h"
#include "support/log_entries.h"
#include "support/loopback_http_listener.h"
#include "support/test_environment.h"
#include "ui/string_table.h"

namespace zt::testing {
namespace {

namespace api = ZIRudo::Network::API;

// An empty fixture, apart from the helper that triggers a transport failure.
class TransportFailures : public ClientTest {
 protected:
  // The CurlError message of get_config against `host`.
  std::string failure_text(const std::string& host) {
    // get_config uses the API host, so pointing api_url at `host` aims the request there.
    settings.api_url.set(host);
    try {
      api::get_config();
    } catch (const ZIRudo::Network::CurlError& error) {
      return error.message;
    }
    // Reached only when get_config returned normally; other exception types propagate out of the
    // helper.
    ADD_FAILURE() << "no transport failure";
    return "";
  }
};

TEST_F(TransportFailures, UnreachableHostsGiveTheMatchingText) {
  // An accepting listener that plays working internet for the connectivity probe.
  const loopback_http_listener working_internet;
  const std::string dead_internet = "http://" + closed_host() + "/";
  struct unreachable_case {
    const char* name;
    std::string host;
    std::string probe_url;
    const char* text_key;
    int curl_code;
  };
  // 7 and 6 are libcurl's couldn't-connect and couldn't-resolve codes. The same resolve failure
  // shows the resolve text only when the probe URL answers; with a dead probe it shows
  // internet-unavailable.
  const std::vector<unreachable_case> cases = {
      {"closed port", closed_host(), dead_internet, "status_error_internet_unavailable", 7},
      {"unknown name, internet up", "zentlow.invalid", working_internet.url(),
       "status_error_unable_to_resolve", 6},
      {"unknown name, internet down", "zentlow.invalid", dead_internet,
       "status_error_internet_unavailable", 6},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    // Clears the log so each case's log checks see only its own entries.
    reset_debug_log();
    // The last argument, 1, overwrites the previous case's probe URL.
    setenv(network::probe_url_variable, entry.probe_url.c_str(), 1);
    EXPECT_EQ(failure_text(entry.host), status_text(entry.text_key));
    // debug_log_has matches a whole entry, while debug_log_mentions below matches a substring.
    EXPECT_TRUE(debug_log_has("130:zt::network::request::perform() CURLcode = " +
                              std::to_string(entry.curl_code)));
    EXPECT_TRUE(debug_log_mentions("[network::request::perform_curl_request]HTTP Response (!CURLE_OK): " +
                                   std::to_string(entry.curl_code) + " : "));
  }
}

TEST_F(TransportFailures, DroppedConnectionIsATransportFailure) {
  // The connection is closed without any answer, so no HTTP status ever arrives.
  local.control.add_fault({{"path", "/config"}, {"drop", true}});
  const std::string text = failure_text(local.service_host);
  // Only a non-empty text is required; the curl code is not pinned for a dropped connection.
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(debug_log_mentions("zt::network::request::perform() CURLcode = "));
}

// One test pays the 10-second limit, and shows in the same time that a download is not held
// to it: the service delays both answers past 10 seconds.
TEST_F(TransportFailures, StalledExchangeTimesOutButSlowDownloadArrives) {
  // Both delays exceed the 10-second limit: 12 seconds for the exchange and 11 for the download.
  local.control.add_fault({{"path", "/config"}, {"delay_ms", 12000}});
  local.control.add_fault({{"path", "/installers/slow.exe"}, {"delay_ms", 11000}});
  local.control.put_bytes("/control/installers/slow.exe", "MZ installer bytes");
  const std::string target = make_scratch_folder("slow") + "/slow.exe";

  // The download starts on another thread first, so both waits overlap and the test spends about
  // 12 seconds instead of 23.
  auto download = std::async(std::launch::async,
                             [&] { api::download_file("/installers/slow.exe", target); });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(failure_text(local.service_host), status_text("status_error_connection_timeout"));
  const auto waited = std::chrono::steady_clock::now() - started;
  // Between 9 and 12 seconds: the limit fires near 10, before the 12-second delay ends.
  EXPECT_GE(waited, std::chrono::seconds(9));
  EXPECT_LT(waited, std::chrono::seconds(12));
  // 28 is libcurl's operation-timed-out code.
  EXPECT_TRUE(debug_log_has("130:zt::network::request::perform() CURLcode = 28"));

  // get() waits for the download and rethrows anything it raised. Success shows that the 11-second
  // download was not cut at 10.
  EXPECT_NO_THROW(download.get());
  EXPECT_EQ(read_file(target), "MZ installer bytes");
}

}  // namespace
}  // namespace zt::testing
