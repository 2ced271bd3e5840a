// The AT-SPI adapter against a real Chromium on a desktop of the test's own, showing a page of
// a local site: the address is read through the X11 desktop's probe (the accessibility walk of
// the Linux browser list).
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "config/config.h"
#include "focus/extension_server.h"
#include "linux/x11_connection.h"
#include "linux/x11_desktop.h"
#include "support/eventually.h"
#include "support/test_environment.h"
#include "unit/capture/browser_fakes.h"
#include "unit/linux/x11_session.h"

namespace zt::testing {
namespace {

constexpr std::chrono::seconds browser_start{30};

bool chromium_installed() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// Pages titled by their paths on 127.0.0.1, remembering which were asked for.
class local_site {
 public:
  local_site() {
    server_.Get(R"(/([a-z-]+))", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        served_.insert(request.path);
      }
      const std::string name = request.matches[1];
      response.set_content("<html><head><title>" + name + "</title></head><body>" + name + "</body></html>",
                           "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~local_site() {
    server_.stop();
    thread_.join();
  }
  // As Chromium shows it: without "http://".
  std::string shown(const std::string& path) const { return "127.0.0.1:" + std::to_string(port_) + path; }
  std::string url(const std::string& path) const { return "http://" + shown(path); }
  bool served(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return served_.count(path) != 0;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::set<std::string> served_;
};

// One desktop, session bus and Chromium for the suite: libatspi stays with the first bus it
// finds in a process.
struct chromium_desktop {
  x11_session session;
  std::shared_ptr<x11_connection> connection;
  std::unique_ptr<x11_desktop> desktop;
  local_site site;
  fake_url_blocking blocking;  // blocks nothing
  std::unique_ptr<extension_server> extensions;
  std::unique_ptr<child_process> browser;

  chromium_desktop() {
    const std::string bus = session.start_session_bus();
    // For this process's own use of the buses: the session's, and the accessibility bus
    // found through it (not through an X display or a variable from outside).
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    unsetenv("DISPLAY");
    connection = x11_connection::open(session.display());
    desktop = std::make_unique<x11_desktop>(connection);
    extensions = std::make_unique<extension_server>(config::instance(), std::vector<std::uint16_t>{});
    // Switches accessibility on: Chromium reads the switch when it starts.
    desktop->enable_web_capture(blocking, *extensions);
    const std::string profile = make_scratch_folder("chromium-profile");
    // Debian's Chromium builds its tree only when told to by the flag (the switch alone
    // leaves its windows empty).
    browser = session.start({"sh", "-c",
                             "exec chromium --no-sandbox --user-data-dir=\"$0\" --no-first-run --disable-gpu "
                             "--force-renderer-accessibility \"$1\" >/dev/null 2>&1",
                             profile, site.url("/first-page")});
  }
};

class AtspiChromium : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (x11_session::available() && x11_session::session_bus_available() && chromium_installed()) {
      shared_ = std::make_unique<chromium_desktop>();
    }
  }
  static void TearDownTestSuite() { shared_.reset(); }

  void SetUp() override {
    if (!shared_) GTEST_SKIP() << "Xvfb, openbox, dbus-daemon, at-spi2-core or chromium is not installed";
    config::instance().set_defaults();
    probe_ = shared_->desktop->create_grabber(config::instance());
  }

  // The address the probe reads for the Chromium in front, once it reads `expected`.
  bool reads(const std::string& expected, std::string& last) {
    return eventually(
        [&] { return (last = probe_->extended_info(probe_->get_process_id(), "chromium")) == expected; },
        browser_start);
  }

  static std::unique_ptr<chromium_desktop> shared_;
  std::unique_ptr<grabber> probe_;
};

std::unique_ptr<chromium_desktop> AtspiChromium::shared_;

TEST_F(AtspiChromium, TheProbeReadsTheAddressInFrontAsThePrivacySettingsAllow) {
  const struct {
    bool full_urls;
    std::string expected;
  } cases[] = {{true, shared_->site.shown("/first-page")}, {false, shared_->site.shown("")}};
  for (const auto& c : cases) {
    config::instance().full_urls_enabled = c.full_urls;
    std::string last;
    EXPECT_TRUE(reads(c.expected, last)) << "full addresses " << c.full_urls << ", read: " << last;
  }
}

// During a focus session the blocked address in the address bar is replaced by the blocking
// page's, and Chromium goes there.
TEST_F(AtspiChromium, ABlockedAddressSendsChromiumToTheBlockingPage) {
  config::instance().full_urls_enabled = true;
  std::string last;
  ASSERT_TRUE(reads(shared_->site.shown("/first-page"), last)) << "read: " << last;
  shared_->blocking.blocked = {shared_->site.shown("/first-page"), shared_->site.url("/first-page")};
  shared_->blocking.redirect = shared_->site.url("/blocking-page");
  probe_->extended_info(probe_->get_process_id(), "chromium");
  EXPECT_TRUE(eventually([&] { return shared_->site.served("/blocking-page"); }, browser_start));
  EXPECT_TRUE(reads(shared_->site.shown("/blocking-page"), last)) << "read: " << last;
}

}  // namespace
}  // namespace zt::testing
