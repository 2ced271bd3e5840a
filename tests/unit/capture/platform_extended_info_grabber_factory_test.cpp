// Which grabber the desktop's factory makes for each kind of path, depending on the ways into
// browsers that the desktop offers.
#include "capture/platform_extended_info_grabber_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "capture/accessibility_url_grabber.h"
#include "capture/address_bar_url_grabber.h"
#include "capture/dde_url_grabber.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "focus/extension_server.h"
#include "focus/websocket_url_grabber.h"
#include "support/log_entries.h"
#include "support/loopback_http_listener.h"
#include "unit/capture/inert_browser_access.h"
#include "unit/capture/scripted_url_grabbers.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;
using ZIRudo::DynamicStructure;

using grabber_kind = bool (*)(const extended_info_grabber*);

template <class Grabber>
bool is(const extended_info_grabber* made) {
  return dynamic_cast<const Grabber*>(made) != nullptr;
}

constexpr const char* usable_accessibility_path =
    R"({"id":"accessibility","tree_depth":5,"use_system_collapsed":false,"inject_input":false})";

std::string cannot_handle(const std::string& id) {
  return "16384:windows_extended_info_factory::extended_info_grabber_for_path_dynstr() - this version of ZT cannot "
         "handle type: " +
         id;
}

class PlatformGrabberFactory : public ::testing::Test {
 protected:
  PlatformGrabberFactory() {
    settings_.set_defaults();
    settings_.debug_log_level = log_level::lifetime | log_level::url_capturing | log_level::user3;
  }

  std::unique_ptr<platform_extended_info_grabber_factory> factory(browser_access access) {
    return std::make_unique<platform_extended_info_grabber_factory>(settings_, std::move(access), blocking_,
                                                                    extensions_);
  }

  // What `made` makes for the path object `path_json`, named as the path's browser "arc".
  static std::unique_ptr<extended_info_grabber> make(extended_info_grabber_factory& made, const std::string& id,
                                                     const std::string& path_json) {
    return made.extended_info_grabber_for_path_dynstr("arc", "arc", id, browser_list(path_json));
  }

  config& settings_ = config::instance();
  no_blocking blocking_;
  extension_server extensions_{settings_, {static_cast<std::uint16_t>(closed_loopback_port())}};
};

TEST_F(PlatformGrabberFactory, EachKindGetsItsGrabberWhenTheDesktopOffersAWayIn) {
  const struct {
    const char* id;
    std::string path;
    grabber_kind kind;  // null: nothing is made
    std::string logged;
  } cases[] = {
      {"websocket", R"({"id":"websocket"})", is<common_extended_info_grabber_url_websocket>, ""},
      {"accessibility", usable_accessibility_path, is<accessibility_url_grabber>, ""},
      {"iexplore", R"({"id":"iexplore"})", is<address_bar_url_grabber>,
       "16384:[windows_extended_info_grabber_factory]found iexplore"},
      {"dde", R"({"id":"dde"})", is<dde_url_grabber>, "16384:[windows_extended_info_grabber_factory]found dde"},
      {"gopher", R"({"id":"gopher"})", nullptr, cannot_handle("gopher")},
      {"Websocket", R"({"id":"Websocket"})", nullptr, cannot_handle("Websocket")},
  };
  const auto full = factory(every_way_in());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto made = make(*full, c.id, c.path);
    if (c.kind) {
      ASSERT_TRUE(c.kind(made.get()));
      EXPECT_EQ(made->application_name(), "arc");
      EXPECT_EQ(made->browser_key(), "arc");
      EXPECT_EQ(made->path_id(), c.id);
    } else {
      EXPECT_EQ(made, nullptr);
    }
    if (!c.logged.empty()) {
      EXPECT_TRUE(debug_log_has(c.logged));
    }
  }
}

TEST_F(PlatformGrabberFactory, WithoutAWayInOnlyTheExtensionGrabberIsMade) {
  const auto bare = factory({});
  EXPECT_TRUE(is<common_extended_info_grabber_url_websocket>(make(*bare, "websocket", R"({"id":"websocket"})").get()));
  for (const char* id : {"accessibility", "iexplore", "dde"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(make(*bare, id, usable_accessibility_path), nullptr);
    EXPECT_TRUE(debug_log_has(cannot_handle(id)));
  }
  EXPECT_FALSE(debug_log_mentions("[windows_extended_info_grabber_factory]found"));
}

TEST_F(PlatformGrabberFactory, AccessibilityPathsNeedTheirSettingsWithTheirTypes) {
  const std::string depth_line =
      "16384:windows_extended_info_grabber_factory::get_extended_info_grabber() - expected `paths.tree_depth` to be "
      "an integer";
  const std::string collapsed_line =
      "16384:windows_extended_info_grabber_factory::get_extended_info_grabber() - expected "
      "`paths.should_use_system_collapsed_dynstr` to be a boolean";
  const std::string inject_line =
      "16384:window_extended_info_grabber_factory::get_extended_info_grabber() - expected `paths.inject_input` to be "
      "a boolean";
  const struct {
    const char* name;
    std::string path;
    std::string refusal;  // empty: a grabber is made
  } cases[] = {
      {"all settings", usable_accessibility_path, ""},
      {"unfocused text allowed",
       R"({"tree_depth":1,"use_system_collapsed":true,"inject_input":true,"allow_unfocused_url_text":true})", ""},
      {"unfocused text not a boolean",
       R"({"tree_depth":1,"use_system_collapsed":true,"inject_input":true,"allow_unfocused_url_text":"yes"})", ""},
      {"depth as a float", R"({"tree_depth":5.0,"use_system_collapsed":false,"inject_input":false})", depth_line},
      {"depth as a text", R"({"tree_depth":"5","use_system_collapsed":false,"inject_input":false})", depth_line},
      {"no depth", R"({"use_system_collapsed":false,"inject_input":false})", depth_line},
      {"depth beyond 32 bits", R"({"tree_depth":4294967297,"use_system_collapsed":false,"inject_input":false})",
       depth_line},
      {"collapsed as a number", R"({"tree_depth":5,"use_system_collapsed":0,"inject_input":false})", collapsed_line},
      {"no inject_input", R"({"tree_depth":5,"use_system_collapsed":false})", inject_line},
  };
  const auto full = factory(every_way_in());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_debug_log();
    const auto made = make(*full, "accessibility", c.path);
    if (c.refusal.empty()) {
      EXPECT_TRUE(is<accessibility_url_grabber>(made.get()));
    } else {
      EXPECT_EQ(made, nullptr);
      EXPECT_TRUE(debug_log_has(c.refusal));
    }
  }
}

TEST_F(PlatformGrabberFactory, BuildsTheBuiltInChainsFromWhatTheDesktopOffers) {
  const auto full = factory(every_way_in());
  EXPECT_THAT(chain_ids(full->get_extended_info_grabber("1", "firefox")),
              ElementsAre("websocket", "accessibility", "accessibility"));
  EXPECT_THAT(chain_ids(full->get_extended_info_grabber("2", "opera")), ElementsAre("websocket", "dde"));

  const auto bare = factory({});
  EXPECT_THAT(chain_ids(bare->get_extended_info_grabber("3", "iexplore")), ElementsAre("null-grabber"));
  EXPECT_THAT(chain_ids(bare->get_extended_info_grabber("4", "firefox")), ElementsAre("websocket"));
}

TEST_F(PlatformGrabberFactory, ExtensionGrabbersHoldTheExtensionServerWhileTheyLive) {
  const auto full = factory(every_way_in());
  full->get_extended_info_grabber("1", "chrome");
  full->get_extended_info_grabber("2", "brave");
  EXPECT_EQ(extensions_.usage_count(), 2);
  EXPECT_NE(extensions_.port(), 0);

  settings_.browser_support_changed = true;  // the next lookup drops both chains
  full->get_extended_info_grabber("3", "notepad");
  EXPECT_EQ(extensions_.usage_count(), 0);
  EXPECT_EQ(extensions_.port(), 0);
}

TEST_F(PlatformGrabberFactory, LogsItsLifetime) {
  reset_debug_log();
  factory({}).reset();
  EXPECT_THAT(debug_log_entries(), ElementsAre("32:[windows_extended_info_grabber_factory]ctor",
                                               "32:[windows_extended_info_grabber_factory]dtor"));
}

}  // namespace
}  // namespace zt::testing
