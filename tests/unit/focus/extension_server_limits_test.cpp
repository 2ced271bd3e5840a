// What local processes cannot do to the extension server: take every descriptor of the client
// with connections, keep real extensions out for good, or make it spin and flood the log once
// descriptors run out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_log.h"
#include "extension_fixture.h"
#include "focus/extension_accept_loop.h"
#include "focus/extension_hello_deadlines.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "support/raw_websocket.h"
#include "support/used_up_descriptors.h"

namespace zt {
namespace {

using testing::debug_log_entries;
using testing::debug_log_has;
using testing::eventually;
using testing::extension_test_client;

std::size_t entries_mentioning(const std::string& text) {
  std::size_t count = 0;
  for (const std::string& entry : debug_log_entries()) {
    if (entry.find(text) != std::string::npos) ++count;
  }
  return count;
}

class ExtensionServerLimits : public testing::ExtensionFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }
};

TEST_F(ExtensionServerLimits, RefusesConnectionsBeyondTheLimitUntilOneCloses) {
  std::vector<std::unique_ptr<extension_test_client>> open;
  for (std::size_t i = 0; i < extension_accept_loop::connection_limit; ++i) open.push_back(extension());
  ASSERT_FALSE(::testing::Test::HasFailure());

  for (int attempt = 0; attempt < 2; ++attempt) {
    extension_test_client refused;
    EXPECT_FALSE(refused.connect(server.port())) << attempt;
  }
  EXPECT_EQ(entries_mentioning("Refused a connection"), 1u) << "one line for a streak of refusals";
  EXPECT_TRUE(debug_log_has("514:[websocket server] Refused a connection: 64 connections are open"));

  open.front().reset();
  EXPECT_TRUE(eventually([&] {
    extension_test_client late;
    return late.connect(server.port());
  }));
  // The connections let in are served as before.
  open.back()->send_hello(testing::account_key);
  EXPECT_EQ(open.back()->next_message(), testing::accepted_reply);
}

// Connections that open and never finish their handshake: half send nothing, half the start of
// a request that never ends. The server's slots fill up, yet an extension that keeps trying
// is served once the unfinished handshakes time out and their slots are free again.
TEST_F(ExtensionServerLimits, AFloodOfUnfinishedHandshakesDoesNotKeepExtensionsOut) {
  std::vector<std::unique_ptr<testing::raw_websocket>> flood;
  const std::string unfinished = "GET /?ztext HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: webs";
  for (std::size_t i = 0; i < 2 * extension_accept_loop::connection_limit; ++i) {
    flood.push_back(std::make_unique<testing::raw_websocket>(server.port()));
    ASSERT_TRUE(flood.back()->connected());
    if (i % 2 == 1) {
      ASSERT_TRUE(flood.back()->send(unfinished));
    }
  }
  EXPECT_TRUE(eventually([] { return debug_log_has("514:[websocket server] Refused a connection: 64 connections are open"); }))
      << "the flood did not fill the server";

  const auto served = [&] {
    extension_test_client late;
    if (!late.connect(server.port())) return false;
    late.send_hello(testing::account_key);
    return late.next_message() == testing::accepted_reply;
  };
  EXPECT_TRUE(eventually(served, std::chrono::seconds(60)));
}

// Connections that finish their handshake and then say nothing fill every slot; they are
// closed once their time for a hello has passed, and an extension that keeps trying is served.
// One that said hello in time stays, even with a hello the server refused.
TEST_F(ExtensionServerLimits, ConnectionsThatNeverSayHelloDoNotKeepExtensionsOut) {
  std::unique_ptr<extension_test_client> greeted = extension();
  greeted->send_hello("another account");
  ASSERT_EQ(greeted->next_message(), testing::refused_reply);
  std::vector<std::unique_ptr<extension_test_client>> silent;
  while (silent.size() + 1 < extension_accept_loop::connection_limit) silent.push_back(extension());
  ASSERT_FALSE(::testing::Test::HasFailure());
  extension_test_client refused;
  ASSERT_FALSE(refused.connect(server.port())) << "the silent connections did not fill the server";

  const auto served = [&] {
    extension_test_client late;
    if (!late.connect(server.port())) return false;
    late.send_hello(testing::account_key);
    return late.next_message() == testing::accepted_reply;
  };
  EXPECT_TRUE(eventually(served, 3 * extension_hello_deadlines::hello_time_limit));
  for (const auto& each : silent) {
    const auto closed = each->wait_for_close();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->code, 1008);
    EXPECT_EQ(closed->reason, "No hello within 20 seconds");
  }
  EXPECT_FALSE(greeted->wait_for_close(std::chrono::milliseconds(100)));
}

TEST_F(ExtensionServerLimits, WaitsBeforeAcceptingAgainWhileTheProcessIsOutOfDescriptors) {
#ifdef __SANITIZE_ADDRESS__
  // UndefinedBehaviorSanitizer, built in with AddressSanitizer here, checks an object's type
  // through a pipe of its own; with no descriptor left for it, that check reports a fault in
  // whatever it looks at (seen: the accept error's category).
  GTEST_SKIP() << "the sanitizer's type check needs free descriptors";
#endif
  // The debug log keeps its file open; make sure it has it before the descriptors run out.
  write_debug_log("before the descriptors run out", log_level::errors);
  // The connecting side needs its socket before there are none left.
  const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(waiting, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server.port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  {
    testing::used_up_descriptors none_left;
    ASSERT_EQ(none_left.last_error(), EMFILE);
    // The kernel completes the connection; the server cannot accept it.
    ASSERT_EQ(::connect(waiting, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::this_thread::sleep_for(extension_accept_loop::retry_delay * 3 / 2);
  }
  ::close(waiting);

  EXPECT_EQ(entries_mentioning("Failed to accept a connection, trying again every second: Too many open files"), 1u);
  EXPECT_EQ(entries_mentioning("Failed websocket connection attempt"), 0u);
  // With descriptors back, the server serves again.
  EXPECT_TRUE(eventually([&] {
    extension_test_client later;
    return later.connect(server.port());
  }));
}

}  // namespace
}  // namespace zt
