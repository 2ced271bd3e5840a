// When a desktop's probes get a grabber factory, and which ways into browsers it has.
#include <gtest/gtest.h>

#include <thread>

#include "capture/desktop.h"
#include "config/config.h"
#include "focus/extension_server.h"
#include "support/eventually.h"
#include "unit/capture/inert_browser_access.h"
#include "unit/capture/scripted_url_grabbers.h"

namespace zt::testing {
namespace {

// A desktop that offers the given ways into browsers and nothing else.
class browsing_desktop final : public desktop {
 public:
  explicit browsing_desktop(browser_access access) : access_(std::move(access)) {}

  using desktop::create_grabber_factory;

  std::unique_ptr<grabber> create_grabber(config&) override { return nullptr; }
  double idle_seconds() override { return 0; }
  bool display_off() override { return false; }
  bool open_url(const std::string&) override { return false; }
  bool open_folder(const std::string&) override { return false; }

 protected:
  browser_access browsers() override { return access_; }

 private:
  browser_access access_;
};

class DesktopWebCapture : public ::testing::Test {
 protected:
  config& settings_ = config::instance();
  no_blocking blocking_;
  extension_server extensions_{settings_, {}};
};

TEST_F(DesktopWebCapture, ProbesGetAFactoryOverTheDesktopsWaysInOnceEnabled) {
  const struct {
    const char* name;
    browser_access access;
    bool reads_dde;
  } cases[] = {
      {"every way in", every_way_in(), true},
      {"no way in", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    browsing_desktop desktop(c.access);
    EXPECT_EQ(desktop.create_grabber_factory(settings_), nullptr);

    desktop.enable_web_capture(blocking_, extensions_);
    const auto factory = desktop.create_grabber_factory(settings_);
    ASSERT_NE(factory, nullptr);
    const auto made = factory->extended_info_grabber_for_path_dynstr("opera", "opera", "dde", browser_list("{}"));
    EXPECT_EQ(made != nullptr, c.reads_dde);
  }
}

TEST_F(DesktopWebCapture, MayBeEnabledWhileAnotherThreadCreatesProbes) {
  browsing_desktop desktop(every_way_in());
  std::thread enabling([&] { desktop.enable_web_capture(blocking_, extensions_); });
  EXPECT_TRUE(eventually([&] { return desktop.create_grabber_factory(settings_) != nullptr; }));
  enabling.join();
}

}  // namespace
}  // namespace zt::testing
