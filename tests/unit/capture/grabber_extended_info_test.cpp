// How the probe walks a grabber chain, what it remembers as the browser last seen, and how
// the privacy settings reduce the address it hands on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "capture/current_application.h"
#include "capture/web_address_rules.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "simulated/simulated_desktop.h"
#include "simulated/simulated_grabber.h"
#include "support/log_entries.h"
#include "unit/capture/scripted_url_grabbers.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;

std::function<std::string()> reads(const std::string& address) {
  return [address] { return address; };
}

class ProbeExtendedInfo : public ::testing::Test {
 protected:
  ProbeExtendedInfo() {
    settings_.set_defaults();
    settings_.debug_log_level = log_level::errors | log_level::url_capturing;
    settings_.browser_support = browser_list(
        R"({"chrome":{"paths":[{"id":"websocket"},{"id":"accessibility"}]},"unnamed":{"paths":[{"id":""}]}})");
    settings_.browser_support_changed = true;
    auto factory = std::make_unique<scripted_grabber_factory>(settings_, script_);
    factory_ = factory.get();
    probe_ = std::make_unique<simulated_grabber>(settings_, desktop_, std::move(factory));
  }

  config& settings_ = config::instance();
  simulated_desktop desktop_;
  grabber_script script_;
  scripted_grabber_factory* factory_ = nullptr;
  std::unique_ptr<grabber> probe_;
};

TEST_F(ProbeExtendedInfo, TriesTheChainInOrderAndNamesWhatWorkedAndWhatFailed) {
  const struct {
    const char* name;
    const char* application;
    std::map<std::string, std::function<std::string()>> actions;
    std::string address;
    std::string last_browser_seen;
  } cases[] = {
      {"the first path reads", "chrome", {{"websocket", reads("https://a.test/1")}, {"accessibility", reads("x")}},
       "https://a.test/1", "chrome: websocket"},
      {"the second path reads", "chrome", {{"accessibility", reads("https://a.test/2")}}, "https://a.test/2",
       "chrome: accessibility (websocket failed)"},
      {"nothing reads", "chrome", {}, "", "chrome: none (websocket, accessibility failed)"},
      {"not a browser", "notepad", {{"websocket", reads("https://a.test/3")}}, "",
       "notepad: none (null-grabber failed)"},
      {"a grabber without a name", "unnamed", {}, "", "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script_.actions = c.actions;
    settings_.last_browser_seen = std::string("unchanged");
    EXPECT_EQ(probe_->extended_info("9", c.application), c.address);
    EXPECT_EQ(settings_.last_browser_seen.get(), c.last_browser_seen);
  }
  EXPECT_TRUE(debug_log_has("512:[grabber]get_extended_info"));
  EXPECT_TRUE(debug_log_has("512:Found url using: [accessibility]"));
  EXPECT_TRUE(debug_log_has("512:Failed to get url using: [websocket]"));
  EXPECT_TRUE(debug_log_has("512:No further grabbers to try"));
}

TEST_F(ProbeExtendedInfo, AGrabberThatThrowsEndsTheAttemptWithoutAnAddress) {
  const struct {
    const char* name;
    std::function<std::string()> failure;
    const char* logged;
  } cases[] = {
      {"a standard exception", []() -> std::string { throw std::runtime_error("tree gone"); },
       "2:[grabber:get_extended_info] Caught std::exception for process [chrome]: tree gone"},
      {"anything else", []() -> std::string { throw 42; },
       "2:[grabber:get_extended_info] Caught unknown exception for process [chrome], error not available "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script_.actions = {{"accessibility", c.failure}};
    EXPECT_EQ(probe_->extended_info("9", "chrome"), "");
    EXPECT_EQ(settings_.last_browser_seen.get(), "chrome: none (error)");
    EXPECT_TRUE(debug_log_has(c.logged));
  }
}

TEST_F(ProbeExtendedInfo, AsksForTheProcessInFrontAndThePublishedApplication) {
  simulated_window window;
  window.pid = 77;
  window.process = "chrome.exe";
  desktop_.show(window);
  publish_current_application_name("chrome");
  script_.actions = {{"websocket", reads("https://a.test/")}};

  EXPECT_EQ(probe_->get_extended_info(), "https://a.test/");
  EXPECT_THAT(factory_->looked_up, ElementsAre("77:chrome"));
}

TEST_F(ProbeExtendedInfo, WithoutFullAddressesOnlySchemeAndHostAreRecorded) {
  settings_.full_urls_enabled = false;
  script_.actions = {{"websocket", reads("https://mail.example.com/inbox?x=1")}};
  EXPECT_EQ(probe_->extended_info("9", "chrome"), "https://mail.example.com");
}

TEST_F(ProbeExtendedInfo, TheWhitelistDecidesWhatIsRecorded) {
  const struct {
    const char* name;
    bool enabled;
    std::vector<std::string> whitelist;
    const char* application;
    std::string address;
    std::string recorded;
  } cases[] = {
      {"upper-case address, lower-case entry", true, {"example.com"}, "chrome", "https://MAIL.EXAMPLE.COM/x",
       "https://MAIL.EXAMPLE.COM/x"},
      {"not listed", true, {"example.com"}, "chrome", "https://other.example.net", non_whitelisted_website},
      {"upper-case entry", true, {"Example.com"}, "chrome", "https://example.com/", non_whitelisted_website},
      {"no address", true, {"example.com"}, "notepad", "", non_whitelisted_website},
      {"no address, empty entry", true, {"example.com", ""}, "notepad", "", ""},
      {"empty entry", true, {"", "example.com"}, "chrome", "https://other.example.net", "https://other.example.net"},
      {"whitelist off", false, {"example.com"}, "chrome", "https://other.example.net", "https://other.example.net"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.whitelist_enabled = c.enabled;
    settings_.whitelist = c.whitelist;
    script_.actions = {{"websocket", reads(c.address)}};
    EXPECT_EQ(probe_->extended_info("9", c.application), c.recorded);
  }
}

}  // namespace
}  // namespace zt::testing
