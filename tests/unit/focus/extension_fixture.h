#pragma once
// An extension server on a free loopback port, under a manual clock, with extensions that
// connect to it over real WebSocket connections.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "focus/extension_server.h"
#include "support/extension_test_client.h"
#include "support/manual_clock.h"

namespace zt::testing {

constexpr char account_key[] = "key-1";
// The hello replies, exactly as the server writes them.
constexpr char accepted_reply[] = R"({"message_id":1,"protocol_version":1,"valid":true})";
constexpr char refused_reply[] = R"({"message_id":1,"protocol_version":1,"valid":false})";

// A port of 127.0.0.1 that nothing listens on.
std::uint16_t free_port();

class ExtensionFixture : public ::testing::Test {
 protected:
  ExtensionFixture();

  // An extension whose handshake the server accepted.
  std::unique_ptr<extension_test_client> extension(const std::string& target = "/?ztext",
                                                   const std::string& origin = "");
  // An extension whose hello the server accepted.
  std::unique_ptr<extension_test_client> signed_in_extension();
  // Reports `url` and waits until the server holds it as the current address.
  void report(extension_test_client& from, const std::string& url);

  config& settings = config::instance();
  // Outlives the server: its network thread reads the clock.
  manual_clock time;
  scoped_clock installed{time};
  extension_server server{settings, {free_port()}};
};

}  // namespace zt::testing
