#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

#include "unit/focus/extension_fixture.h"
#include "capture/activities_manager.h"
#include "config/config.h"
#include "engine/daemon.h"
#include "focus/focus_manager.h"
#include "focus/websocket_url_grabber.h"
#include "lifecycle/program_entry.h"
#include "support/eventually.h"
#include "support/extension_test_client.h"
#include "support/manual_clock.h"

namespace zt {
namespace {

using testing::eventually;
using testing::extension_test_client;

std::ptrdiff_t running_threads() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

// Scans like the real scanner does with a browser that has extension support: its first scan
// creates a websocket grabber, which takes a usage of the server and is kept for later scans.
struct browser_scanner : scan_work {
  browser_scanner(config& settings, extension_server& server) : settings_(settings), server_(server) {}
  void scan() override {
    if (!grabber) {
      grabber = std::make_unique<common_extended_info_grabber_url_websocket>(settings_, "chrome", "chrome",
                                                                             "websocket", server_, FocusManager::instance());
    }
  }
  std::unique_ptr<common_extended_info_grabber_url_websocket> grabber;

 private:
  config& settings_;
  extension_server& server_;
};

struct no_push : push_work {
  void shove() override {}
};

struct no_pull : pull_work {
  void update_idle_activity_list() override {}
  void pull_and_queue_user_global_state() override {}
  void pull_config() override {}
  void update_browser_support() override {}
  void pull_messages() override {}
};

TEST(BackgroundShutdown, LeavesNoThreadRunningWhileWebsocketGrabbersStillHoldTheServer) {
  // ThreadSanitizer's runtime starts a thread of its own with the first one the process makes.
  std::thread([] {}).join();
  const std::ptrdiff_t threads_before = running_threads();
  config& settings = config::instance();
  testing::manual_clock clock;
  testing::scoped_clock installed{clock};
  extension_server server(settings, {testing::free_port()});

  auto scanning = std::make_unique<browser_scanner>(settings, server);
  browser_scanner& scanner = *scanning;
  daemon_start_steps steps;
  steps.start_extension_server = [&server] { return server.start(); };
  daemon engine(settings, std::make_shared<activities_manager>(), std::move(scanning), std::make_unique<no_push>(),
                std::make_unique<no_pull>(), std::move(steps));
  engine.start();
  ASSERT_TRUE(eventually([&] { return server.usage_count() == 2; })) << "the daemon's usage and the grabber's";
  const std::uint16_t port = server.port();
  auto extension = std::make_unique<extension_test_client>();
  ASSERT_TRUE(extension->connect(port));

  stop_background_work(engine, server, FocusManager::instance());

  EXPECT_EQ(server.port(), 0);
  EXPECT_EQ(server.usage_count(), 0);
  const auto closed = extension->wait_for_close();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->code, 1000);
  extension.reset();
  EXPECT_TRUE(eventually([&] { return running_threads() == threads_before; }))
      << running_threads() << " threads run, " << threads_before << " before";

  // The grabber the daemon still keeps gives its usage back later; nothing starts again.
  scanner.grabber.reset();
  EXPECT_FALSE(server.start());
  EXPECT_EQ(server.port(), 0);
  extension_test_client late;
  EXPECT_FALSE(late.connect(port));
}

}  // namespace
}  // namespace zt
