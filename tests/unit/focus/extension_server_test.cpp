/*
 * Exercises the extension server through real client connections. The tests cover port fallback at
 * start, which handshakes are accepted (by query marker and origin), hello verdicts, broadcasts,
 * and which reported address counts as current and for how long. They also check the message size
 * limit and how start and stop calls are counted. Most tests use a fixture that has already
 * started the server. ExtensionServerStart leaves starting to the test itself.
 */
#include "focus/extension_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/debug_log.h"
#include "extension_fixture.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "support/loopback_http_listener.h"

namespace zt {
namespace {

using testing::accepted_reply;
using testing::debug_log_has;
using testing::debug_log_mentions;
using testing::eventually;
using testing::extension_test_client;
using testing::refused_reply;

// The fixture's server not started yet.
class ExtensionServerStart : public testing::ExtensionFixture {};

// Starts the server before each test. An ASSERT failure in SetUp ends the test before its body
// runs.
class ExtensionServer : public testing::ExtensionFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }
};

// Pins the size of the candidate port list and its first two entries, where extensions look first.
TEST(ExtensionServerPorts, TheExtensionsLookForTheServerOnTheseFirst) {
  const auto& ports = extension_server::candidate_ports();
  ASSERT_EQ(ports.size(), 32u);
  EXPECT_EQ(ports[0], 16587);
  EXPECT_EQ(ports[1], 19968);
}

// The taken port comes first in the list, so starting must fail there, log the failure, and then
// bind the second port.
TEST_F(ExtensionServerStart, MovesOnToTheNextPortWhenOneIsTaken) {
  testing::loopback_http_listener taken;
  const std::uint16_t free = testing::free_port();
  extension_server fallback(settings, {static_cast<std::uint16_t>(taken.port()), free});

  ASSERT_TRUE(fallback.start());
  EXPECT_EQ(fallback.port(), free);
  // One successful start counts as one usage.
  EXPECT_EQ(fallback.usage_count(), 1);
  EXPECT_TRUE(debug_log_mentions("514:[websocket_server] Failed to start listen on websocket server: "));
  EXPECT_TRUE(debug_log_has("768:[websocket_server] Connected on port: " + std::to_string(free)));
  extension_test_client extension;
  EXPECT_TRUE(extension.connect(free));
}

// When every port is taken, start() returns false, leaves the port at 0 and takes no usage.
TEST_F(ExtensionServerStart, WithoutAFreePortTheStartFailsAndTakesNoUsage) {
  auto taken = std::make_unique<testing::loopback_http_listener>();
  testing::loopback_http_listener also_taken;
  extension_server blocked(settings, {static_cast<std::uint16_t>(taken->port()),
                                      static_cast<std::uint16_t>(also_taken.port())});

  EXPECT_FALSE(blocked.start());
  EXPECT_EQ(blocked.usage_count(), 0);
  EXPECT_EQ(blocked.port(), 0);
  EXPECT_TRUE(debug_log_has(
      "2:Caught std::exception while starting websocket server: \"[websocket_server] Found no valid port to "
      "connect.\""));
  // Stopping a server whose start failed must leave the usage count at 0 rather than taking it
  // lower.
  blocked.stop();
  EXPECT_EQ(blocked.usage_count(), 0);

  // A later start (the next websocket grabber) gets the port once it is free.
  const auto port = static_cast<std::uint16_t>(taken->port());
  // Freeing the first candidate lets the next start bind it, so a failed start leaves the server
  // able to start again.
  taken.reset();
  ASSERT_TRUE(blocked.start());
  EXPECT_EQ(blocked.port(), port);
}

// The target's query must carry "ztext" as a parameter name ("/ztext" and "/?zte" fail;
// "a=1&ztext=2" passes). The origin must be empty or an extension scheme. Web origins, in any
// case, and "null" are refused.
TEST_F(ExtensionServer, AcceptsOnlyExtensionHandshakes) {
  struct handshake {
    const char* target;
    const char* origin;
    bool accepted;
  };
  const handshake cases[] = {
      {"/", "", false},
      {"/?", "", false},
      {"/?zte", "", false},
      {"/ztext", "", false},  // the marker must be in the query
      {"/?ztext", "", true},
      {"/path?a=1&ztext=2", "", true},
      {"/?ztext", "chrome-extension://abcdefghijklmnop", true},
      {"/?ztext", "moz-extension://0f1e2d3c-4b5a", true},
      // Web pages: any site the user visits could report addresses otherwise.
      {"/?ztext", "https://pages.example", false},
      {"/?ztext", "http://pages.example:8080", false},
      {"/?ztext", "HTTPS://Pages.Example", false},
      {"/?ztext", "null", false},
  };
  // Each case uses a fresh client, so one refusal cannot affect the next case.
  for (const handshake& c : cases) {
    extension_test_client extension;
    EXPECT_EQ(extension.connect(server.port(), c.target, c.origin), c.accepted) << c.target << " from " << c.origin;
  }
}

// A refused handshake is logged with the connection count unchanged at 0, and it never produces an
// "Extension connecting" line.
TEST_F(ExtensionServer, ARefusedHandshakeIsLoggedAndNeverCounted) {
  extension_test_client refused;
  ASSERT_FALSE(refused.connect(server.port(), "/?other"));
  // The log line is written on the server's thread, possibly after the client already saw the
  // refusal, so it is polled for.
  EXPECT_TRUE(eventually([] {
    return debug_log_has(
        "512:[websocket server] Extension connection failed (was not in the list) (0 connection(s) left)");
  }));
  EXPECT_TRUE(debug_log_mentions("514:[websocket server] Failed websocket connection attempt: "));
  EXPECT_FALSE(debug_log_mentions("Extension connecting"));
}

// Each accepted connection logs the running count. Closing one logs how many remain.
TEST_F(ExtensionServer, CountsConnectionsAsTheyComeAndGo) {
  auto first = extension();
  auto second = extension();
  EXPECT_TRUE(debug_log_has("512:[websocket server] Extension connecting (1 connection(s))"));
  EXPECT_TRUE(debug_log_has("512:[websocket server] Extension connecting (2 connection(s))"));
  first.reset();
  // The close is handled asynchronously on the server side, so the log is polled.
  EXPECT_TRUE(eventually(
      [] { return debug_log_has("512:[websocket server] Extension connection closed (1 connection(s) left)"); }));
}

// Only the configured key with protocol version 1 is accepted. A newer version, another key or an
// empty key each get the refused reply.
TEST_F(ExtensionServer, RepliesToTheHelloWithItsVerdict) {
  struct hello {
    const char* account_key;
    int protocol_version;
    const char* reply;
  };
  const hello cases[] = {
      {testing::account_key, 1, accepted_reply},
      {testing::account_key, 2, refused_reply},
      {"key-2", 1, refused_reply},
      {"", 1, refused_reply},
  };
  for (const hello& c : cases) {
    // this-> is needed here because the new local variable's name already hides the member
    // function inside its own initializer.
    auto extension = this->extension();
    extension->send_hello(c.account_key, c.protocol_version);
    EXPECT_EQ(extension->next_message(), c.reply) << c.account_key << " " << c.protocol_version;
  }
  // At this log level, the incoming hello is logged in full, including its account key.
  EXPECT_TRUE(debug_log_has(std::string("512:[websocket server] Incoming message: ") +
                            R"({"account_key":"key-1","message_id":0,"protocol_version":2})"));
}

// Malformed messages each raise a logged exception. Ignored ones pass silently. Neither gets an
// answer or closes the connection.
TEST_F(ExtensionServer, AMalformedMessageIsLoggedAndTheConnectionStaysOpen) {
  const std::vector<std::string> malformed = {
      "not json",
      R"({"message_id":0,"account_key":7,"protocol_version":1})",
      R"({"message_id":0,"account_key":"key-1"})",
      R"({"message_id":0,"account_key":"key-1","protocol_version":"1"})",
      // Would wrap to 1 as a 32-bit number.
      R"({"message_id":0,"account_key":"key-1","protocol_version":4294967297})",
  };
  // These carry message ids or shapes that the server drops without raising an exception.
  const std::vector<std::string> ignored = {
      R"({"message_id":7})", R"({"message_id":"0"})", R"({"message_id":1e300})", R"([0])",
      R"({"message_id":2,"url":5})",
  };
  auto extension = this->extension();
  for (const std::string& message : malformed) extension->send(message);
  for (const std::string& message : ignored) extension->send(message);
  extension->send_hello(testing::account_key);

  // The first reply is the one to the well-formed hello: nothing before it was answered.
  EXPECT_EQ(extension->next_message(), accepted_reply);
  // rfind at position 0 counts only entries that start with the prefix.
  std::size_t exceptions = 0;
  for (const std::string& entry : testing::debug_log_entries()) {
    if (entry.rfind("2:Caught std::exception while handling websocket message: \"", 0) == 0) ++exceptions;
  }
  // One exception per malformed message, so the ignored messages raised none.
  EXPECT_EQ(exceptions, malformed.size());
  // The message with a numeric url set no address.
  EXPECT_FALSE(server.get_current_url().fresh);
}

// A broadcast reaches only connections whose hello was accepted. A refused hello and a connection
// with no hello at all are both left out.
TEST_F(ExtensionServer, BroadcastsOnlyToExtensionsWhoseHelloWasAccepted) {
  auto first = signed_in_extension();
  auto second = signed_in_extension();
  auto newer_protocol = extension();
  newer_protocol->send_hello(testing::account_key, 2);
  ASSERT_EQ(newer_protocol->next_message(), refused_reply);
  auto silent = extension();

  EXPECT_TRUE(server.broadcast("command"));
  EXPECT_EQ(first->next_message(), "command");
  EXPECT_EQ(second->next_message(), "command");
  // Their next message is the answer to this hello: the command never reached them.
  for (auto* refused : {newer_protocol.get(), silent.get()}) {
    refused->send_hello("key-2");
    EXPECT_EQ(refused->next_message(), refused_reply);
  }
}

// The current address is whichever was reported last, from any signed-in connection.
TEST_F(ExtensionServer, TheLastReportedAddressIsCurrent) {
  auto reporting = signed_in_extension();
  auto other = signed_in_extension();
  report(*reporting, "https://one.test/");
  report(*other, "https://two.test/");
  const auto current = server.get_current_url();
  EXPECT_EQ(current.url, "https://two.test/");
  EXPECT_TRUE(current.fresh);
}

// An address from a connection without an accepted hello is ignored and logged. The genuine
// address stays current.
TEST_F(ExtensionServer, TakesAddressesOnlyFromExtensionsWhoseHelloWasAccepted) {
  auto genuine = signed_in_extension();
  report(*genuine, "https://genuine.test/");
  struct forger {
    const char* name;
    const char* account_key;  // nullptr: no hello at all
    int protocol_version;
  };
  const forger cases[] = {
      {"no hello", nullptr, 1},
      {"another account's key", "key-2", 1},
      {"a newer protocol", testing::account_key, 2},
  };
  for (const forger& c : cases) {
    auto extension = this->extension();
    if (c.account_key != nullptr) {
      extension->send_hello(c.account_key, c.protocol_version);
      ASSERT_EQ(extension->next_message(), refused_reply) << c.name;
    }
    extension->send_address("https://forged.test/");
    // Messages of one connection are handled in order: once this hello is answered, the
    // address before it has been handled too.
    extension->send_hello("key-2");
    ASSERT_EQ(extension->next_message(), refused_reply) << c.name;
    EXPECT_EQ(server.get_current_url().url, "https://genuine.test/") << c.name;
  }
  EXPECT_TRUE(
      debug_log_has("512:[websocket server] Ignored an address from a connection whose hello was not accepted"));
}

TEST_F(ExtensionServer, LogsReportedAddressesOnlyAsTheRecordsKeepThem) {
  // Dropping the service flag but keeping url_capturing still logs incoming messages, which lets
  // this test check how addresses are redacted.
  settings.debug_log_level = log_level::errors | log_level::url_capturing;
  auto extension = signed_in_extension();
  settings.full_urls_enabled = false;
  report(*extension, "https://news.test/today?q=secret");
  settings.full_urls_enabled = true;
  settings.whitelist_enabled = true;
  settings.whitelist.set({"docs.test"});
  // With the whitelist on and the host not listed, the address is logged only as "non-whitelisted
  // website".
  report(*extension, "https://private.test/diary");
  // settings is the shared config instance, so the whitelist is switched back off.
  settings.whitelist_enabled = false;

  EXPECT_TRUE(debug_log_has(R"(512:[websocket server] Incoming message: {"message_id":2,"url":"https://news.test"})"));
  EXPECT_TRUE(debug_log_has(
      R"(512:[websocket server] Incoming message: {"message_id":2,"url":"non-whitelisted website"})"));
  EXPECT_FALSE(debug_log_mentions("secret"));
  EXPECT_FALSE(debug_log_mentions("diary"));
  // Nothing of the messages is written at the default level.
  settings.debug_log_level = log_level::errors;
  // With only errors enabled, no incoming message is logged at all.
  report(*extension, "https://plain.test/");
  EXPECT_FALSE(debug_log_mentions("plain.test"));
}

// The manual clock moves time with no real waiting. At exactly 180 seconds the address is still
// fresh. At 181 it is stale but still kept.
TEST_F(ExtensionServer, AnAddressIsFreshForThreeMinutes) {
  auto reporting = signed_in_extension();
  report(*reporting, "https://news.test/");
  time.advance(seconds(180));
  EXPECT_TRUE(server.get_current_url().fresh);
  time.advance(seconds(1));
  EXPECT_FALSE(server.get_current_url().fresh);
  EXPECT_EQ(server.get_current_url().url, "https://news.test/");
}

// Closing another connection leaves the address current. Closing the connection that reported it
// clears the address and its freshness.
TEST_F(ExtensionServer, ClosingTheReportingConnectionClearsTheAddress) {
  auto reporting = signed_in_extension();
  auto bystander = extension();
  report(*reporting, "https://news.test/");
  bystander.reset();
  EXPECT_TRUE(eventually(
      [] { return debug_log_has("512:[websocket server] Extension connection closed (1 connection(s) left)"); }));
  EXPECT_TRUE(server.get_current_url().fresh);

  reporting.reset();
  EXPECT_TRUE(eventually([] {
    return debug_log_has(
        "512:[websocket server] Extension connection closed, current URL cleared (0 connection(s) left)");
  }));
  const auto current = server.get_current_url();
  EXPECT_EQ(current.url, "");
  EXPECT_FALSE(current.fresh);
}

// A message of exactly the limit is allowed. One byte more, or 70 KiB, closes the connection with
// code 1009 (message too big), so the hello after it is never answered.
TEST_F(ExtensionServer, RefusesMessagesOverSixtyFourKibibytes) {
  struct sized {
    std::size_t bytes;
    bool refused;
  };
  const sized cases[] = {{extension_server::message_size_limit, false},
                         {extension_server::message_size_limit + 1, true},
                         {70 * 1024, true}};
  // The bystander shows that one oversized message does not affect the server or its other
  // connections.
  auto bystander = signed_in_extension();
  for (const sized& c : cases) {
    auto extension = this->extension();
    extension->send(std::string(c.bytes, 'a'));
    extension->send_hello(testing::account_key);
    if (c.refused) {
      const auto closed = extension->wait_for_close();
      ASSERT_TRUE(closed) << c.bytes;
      EXPECT_EQ(closed->code, 1009) << c.bytes;
    } else {
      EXPECT_EQ(extension->next_message(), accepted_reply) << c.bytes;
    }
  }
  // The server and its other connections go on.
  EXPECT_TRUE(server.broadcast("still here"));
  // After the oversized messages, the bystander still receives this broadcast, so the server's
  // other connections were unaffected.
  EXPECT_EQ(bystander->next_message(), "still here");
}

// The start in SetUp plus this one make two usages. The first stop only drops the count. The
// second closes every connection with code 1000 and frees the port. A further stop keeps the count
// at 0.
TEST_F(ExtensionServer, TheLastStopClosesEveryConnection) {
  const std::uint16_t port = server.port();
  ASSERT_TRUE(server.start());
  auto extension = signed_in_extension();
  EXPECT_EQ(server.usage_count(), 2);

  server.stop();
  // After the first stop, the port is kept and the connection is still served.
  EXPECT_EQ(server.port(), port);
  extension->send_hello(testing::account_key);
  EXPECT_EQ(extension->next_message(), accepted_reply);

  server.stop();
  EXPECT_EQ(server.usage_count(), 0);
  // Only the last stop releases the port, which then reads as 0.
  EXPECT_EQ(server.port(), 0);
  const auto closed = extension->wait_for_close();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->code, 1000);
  EXPECT_EQ(closed->reason, "ZTApp Terminating Connection");
  EXPECT_TRUE(debug_log_has("512:[websocket server] Extension connection closed (0 connection(s) left)"));
  extension_test_client late;
  // Once the last stop has run, nothing listens on the old port any more.
  EXPECT_FALSE(late.connect(port));
  // Giving up the waiting accept is no failed attempt.
  EXPECT_FALSE(debug_log_mentions("Failed websocket connection attempt"));
  server.stop();
  EXPECT_EQ(server.usage_count(), 0);
}

TEST_F(ExtensionServer, StopsWhileAHandshakeIsStillBeingAnswered) {
  // The extension sees the handshake accepted a moment before the server finishes it; a
  // connection that the stop cannot close yet must not keep the stop waiting.
  for (int round = 0; round < 50; ++round) {
    // The previous round's stop ended the server, so later rounds start it again.
    if (round > 0) {
      ASSERT_TRUE(server.start());
    }
    extension_test_client extension;
    ASSERT_TRUE(extension.connect(server.port()));
    // The stop runs on another thread so that a hang can be detected with a timeout instead of
    // blocking the test.
    auto stopping = std::async(std::launch::async, [this] { server.stop(); });
    if (stopping.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::cerr << "the stop hangs in round " << round << std::endl;
      std::_Exit(1);  // a hung stop would hang the whole suite
    }
    const auto closed = extension.wait_for_close();
    ASSERT_TRUE(closed) << round;
    EXPECT_EQ(closed->code, 1000) << round;
  }
}

// After a full stop, the server can start again and serve new connections and addresses.
TEST_F(ExtensionServer, StartsAgainAfterAFullStop) {
  auto before = signed_in_extension();
  server.stop();
  ASSERT_TRUE(before->wait_for_close());

  ASSERT_TRUE(server.start());
  auto after = signed_in_extension();
  report(*after, "https://again.test/");
  EXPECT_TRUE(server.get_current_url().fresh);
}

}  // namespace
}  // namespace zt
