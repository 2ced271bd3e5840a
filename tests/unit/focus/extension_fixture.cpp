/*
 * Builds the test fixture. The constructor puts the account key and a log level into the shared
 * config before the server member uses it. The helpers open real client connections to that
 * server, sign them in with a hello, and report addresses, waiting until the server has handled
 * each step.
 */
#include "extension_fixture.h"

#include "core/debug_log.h"
#include "support/eventually.h"
#include "support/loopback_http_listener.h"

namespace zt::testing {

// Narrows the closed loopback port to the 16-bit type that the server's port list takes.
std::uint16_t free_port() { return static_cast<std::uint16_t>(closed_loopback_port()); }

ExtensionFixture::ExtensionFixture() {
  // A hello is accepted only with this key, so signed_in_extension and the hello tests depend on
  // this line.
  settings.account_key.set(account_key);
  // These flags decide which server lines reach the debug log that the tests search.
  settings.debug_log_level = log_level::errors | log_level::service | log_level::url_capturing;
}

std::unique_ptr<extension_test_client> ExtensionFixture::extension(const std::string& target,
                                                                   const std::string& origin) {
  auto client = std::make_unique<extension_test_client>();
  // EXPECT rather than ASSERT, so a failed connect is recorded but the client is still returned to
  // the caller.
  EXPECT_TRUE(client->connect(server.port(), target, origin)) << target << " from " << origin;
  return client;
}

std::unique_ptr<extension_test_client> ExtensionFixture::signed_in_extension() {
  auto client = extension();
  client->send_hello(account_key);
  // The first message after the hello must be the accepted reply. Otherwise the connection is not
  // treated as signed in.
  EXPECT_EQ(client->next_message(), accepted_reply);
  return client;
}

void ExtensionFixture::report(extension_test_client& from, const std::string& url) {
  from.send_address(url);
  // The server handles messages on its own thread, so the new address is polled for instead of
  // read once.
  EXPECT_TRUE(eventually([&] { return server.get_current_url().url == url; })) << url;
}

}  // namespace zt::testing
