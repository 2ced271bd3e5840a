/*
 * Runs the connection check against loopback sockets. A closed port shows libcurl's error code and
 * text. A local listener acting as the proxy records each request head, so the test can see the
 * CONNECT tunnel and the proxy credentials the check sent.
 */
#include "ui/connection_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "support/loopback_http_listener.h"
#include "support/test_environment.h"

namespace zt {
namespace {

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testing::make_scratch_folder("connection_test");
    // Each test gets its own scratch folder, so settings written by one test never reach another.
    settings = std::make_unique<config>(folder + "/zentlowd.json", folder + "/base_config.json");
  }

  std::unique_ptr<config> settings;
};

TEST_F(ConnectionTest, ARefusedConnectionShowsLibcurlsCodeAndText) {
  settings->url.set("127.0.0.1:" + std::to_string(testing::closed_loopback_port()));
  EXPECT_EQ(run_connection_test(*settings), "CURLE 7: Couldn't connect to server");
}

TEST_F(ConnectionTest, GoesThroughTheProxyWithItsCredentials) {
  testing::loopback_http_listener proxy;
  settings->url.set("www.zentlow.test");
  settings->proxy_server.set("127.0.0.1");
  settings->proxy_port.set(std::to_string(proxy.port()));
  settings->proxy_username.set("ada");
  settings->proxy_password_hash.set("h4sh");

  // The stand-in proxy opens the tunnel but speaks no TLS, so the test itself fails.
  EXPECT_EQ(run_connection_test(*settings).rfind("CURLE ", 0), 0u);
  const std::vector<std::string> heads = proxy.request_heads();
  ASSERT_EQ(heads.size(), 1u);
  // The url has no scheme or port, yet the tunnel asks for port 443.
  EXPECT_EQ(heads[0].rfind("CONNECT www.zentlow.test:443 HTTP/1.1\r\n", 0), 0u) << heads[0];
  // The Basic credentials carry the proxy username and the stored password hash, not a plain
  // password.
  EXPECT_NE(heads[0].find("Proxy-Authorization: Basic YWRhOmg0c2g="), std::string::npos) << heads[0];
}

}  // namespace
}  // namespace zt
