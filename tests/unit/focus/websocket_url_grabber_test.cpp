/*
 * Checks the websocket grabber that reports the address a signed-in browser extension last sent,
 * and sends every accepted extension a block command when the url_blocking object blocks that
 * address. listed_blocking supplies the decision, and ExtensionFixture supplies the settings, the
 * shared extension server, a manual time and test extensions. Further tests follow the server's
 * usage count: each grabber takes one usage when built and gives it back when destroyed, and one
 * whose server start failed takes none.
 */
#include "focus/websocket_url_grabber.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/debug_log.h"
#include "extension_fixture.h"
#include "focus/url_blocking.h"
#include "support/eventually.h"
#include "support/loopback_http_listener.h"

namespace zt {
namespace {

using testing::extension_test_client;

// Blocks the addresses the test lists, sending the browser to `redirect`.
struct listed_blocking final : url_blocking {
  // Addresses blocked by exact string comparison.
  std::set<std::string> blocked;
  std::string redirect = "https://zentlow.test/blocked";
  // Returned as secondsLeft; it shows up in the block command as stillhour_duration.
  std::int64_t seconds_left = 1500;

  bool shouldBlockURL(const std::string& url, std::string& redirect_url) override {
    if (blocked.count(url) == 0) return false;
    redirect_url = redirect;
    return true;
  }
  std::int64_t secondsLeft() override { return seconds_left; }
};

class WebsocketGrabber : public testing::ExtensionFixture {
 protected:
  // Each call builds a new grabber on the fixture's shared server and blocking object.
  std::unique_ptr<common_extended_info_grabber_url_websocket> grabber() {
    return std::make_unique<common_extended_info_grabber_url_websocket>(settings, "chrome", "chrome", "websocket",
                                                                        server, blocking);
  }

  listed_blocking blocking;
};

// Nothing is returned before a report. The reported address is returned until 181 s of manual time
// have passed, after which the grabber returns nothing.
TEST_F(WebsocketGrabber, HandsOnTheFreshAddress) {
  auto chrome = grabber();
  EXPECT_EQ(chrome->get_extended_info(), "");

  auto extension = signed_in_extension();
  report(*extension, "https://news.test/");
  EXPECT_EQ(chrome->get_extended_info(), "https://news.test/");

  time.advance(seconds(181));
  EXPECT_EQ(chrome->get_extended_info(), "");
}

TEST_F(WebsocketGrabber, ForgetsTheAddressOfAClosedConnection) {
  auto chrome = grabber();
  auto extension = signed_in_extension();
  report(*extension, "https://news.test/");
  extension->close();
  // The server learns of the close a moment after the extension.
  EXPECT_TRUE(testing::eventually([&] { return chrome->get_extended_info().empty(); }));
}

// Both extensions get the same command, with the negative seconds_left (−5) passed through
// unchanged. The debug log holds the command written as a quoted string, following a literal "\n"
// escape.
TEST_F(WebsocketGrabber, SendsTheBlockCommandToEveryAcceptedExtension) {
  blocking.blocked = {"https://videos.test/"};
  blocking.seconds_left = -5;
  auto chrome = grabber();
  auto first = signed_in_extension();
  auto second = signed_in_extension();
  report(*first, "https://videos.test/");

  // Still recorded: the extension carries the block out.
  EXPECT_EQ(chrome->get_extended_info(), "https://videos.test/");
  const std::string command = R"({"block_url":"https://zentlow.test/blocked","message_id":3,)"
                              R"("stillhour_duration":-5,"url":"https://videos.test/"})";
  EXPECT_EQ(first->next_message(), command);
  EXPECT_EQ(second->next_message(), command);
  EXPECT_NE(read_debug_log().find(":512:[websocket server] sending (next line):\\n\"" + command + "\"\n"),
            std::string::npos);
}

// Sending a hello and getting the accepted reply as the very next message shows no block command
// was queued.
TEST_F(WebsocketGrabber, AnAllowedAddressSendsNothing) {
  blocking.blocked = {"https://videos.test/"};
  auto chrome = grabber();
  auto extension = signed_in_extension();
  report(*extension, "https://docs.test/");
  EXPECT_EQ(chrome->get_extended_info(), "https://docs.test/");
  // The next message is the answer to this hello, not a block command.
  extension->send_hello(testing::account_key);
  EXPECT_EQ(extension->next_message(), testing::accepted_reply);
}

// After start() the count is 1, and two grabbers make it 3. Dropping them leaves 1, and the server
// still serves. stop() ends it: the port goes to 0 and the client is closed. A later grabber
// starts the server again with a count of 1, and destroying it brings the count to 0.
TEST_F(WebsocketGrabber, EachGrabberHoldsOneUsageOfTheServer) {
  ASSERT_TRUE(server.start());  // the daemon's usage
  auto chrome = grabber();
  auto firefox = grabber();
  EXPECT_EQ(server.usage_count(), 3);

  chrome.reset();
  firefox.reset();
  EXPECT_EQ(server.usage_count(), 1);
  extension_test_client still_served;
  EXPECT_TRUE(still_served.connect(server.port()));

  server.stop();  // the release at program exit
  EXPECT_EQ(server.port(), 0);
  ASSERT_TRUE(still_served.wait_for_close());

  // A browser scanned later starts the server again.
  auto later = grabber();
  EXPECT_EQ(server.usage_count(), 1);
  extension_test_client served_again;
  EXPECT_TRUE(served_again.connect(server.port()));
  later.reset();
  EXPECT_EQ(server.usage_count(), 0);
}

// The server is configured with a port a listener already holds, so the grabber's start fails: the
// count stays 0 and it reports nothing. After the port is freed and the server started directly,
// destroying that grabber leaves the count at 1, since it gives back no usage it never took.
TEST_F(WebsocketGrabber, AGrabberWhoseStartFailedGivesNothingBack) {
  auto taken = std::make_unique<testing::loopback_http_listener>();
  extension_server blocked(settings, {static_cast<std::uint16_t>(taken->port())});
  auto unserved = std::make_unique<common_extended_info_grabber_url_websocket>(settings, "chrome", "chrome",
                                                                               "websocket", blocked, blocking);
  EXPECT_EQ(blocked.usage_count(), 0);
  EXPECT_EQ(unserved->get_extended_info(), "");

  taken.reset();
  ASSERT_TRUE(blocked.start());
  unserved.reset();
  EXPECT_EQ(blocked.usage_count(), 1);
}

}  // namespace
}  // namespace zt
