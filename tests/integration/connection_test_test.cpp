// The help window's connection test against a real TLS server: a HEAD request, and the trust
// the rest of the network layer has.
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZIRudo/network_trust.h"
#include "integration/client_fixture.h"
#include "ui/connection_test.h"

namespace zt::testing {
namespace {

// Runs the connection test against the recording server, so each request can be read back and the
// shared certificate is the one being checked.
class ConnectionTestOverTls : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    use_recording_server();
  }
  // The trust test changes both the CA variable and the workaround. Restoring them here holds even
  // when an expectation fails partway through.
  void TearDown() override {
    setenv(network::extra_ca_file_variable, ca_file.c_str(), 1);
    settings.corporate_network_workaround = false;
    ClientTest::TearDown();
  }

  // Copied when the fixture is built, while the variable still holds the service CA path exported
  // by integration_servers.
  const std::string ca_file = std::getenv(network::extra_ca_file_variable);
};

TEST_F(ConnectionTestOverTls, AnAnsweringHostIsOkWithItsStatusAndTime) {
  // An empty 204 replaces the default 200 answer, so the status in the text must come from this
  // server.
  local.recorder.answer("/", canned_response{204, "", {}});
  const std::string result = run_connection_test(settings);
  EXPECT_TRUE(std::regex_match(result, std::regex("OK \\(204\\) \xE2\x80\x94 [0-9]+ms"))) << result;
  EXPECT_EQ(local.recorder.take_single_request().method, "HEAD");
}

TEST_F(ConnectionTestOverTls, TrustsWhatTheNetworkLayerTrusts) {
  const struct {
    const char* name;
    bool extra_ca;
    bool workaround;
    bool succeeds;
  } cases[] = {
      {"service CA trusted", true, false, true},
      {"system store only", false, false, false},
      {"workaround without CA", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.extra_ca ? setenv(network::extra_ca_file_variable, ca_file.c_str(), 1)
               : unsetenv(network::extra_ca_file_variable);
    settings.corporate_network_workaround = c.workaround;
    const std::string result = run_connection_test(settings);
    // rfind with position 0 checks the prefix. Success reports the default 200 status, and a
    // failure starts with a curl error name.
    EXPECT_EQ(result.rfind(c.succeeds ? "OK (200) " : "CURLE ", 0), 0u) << result;
  }
}

}  // namespace
}  // namespace zt::testing
