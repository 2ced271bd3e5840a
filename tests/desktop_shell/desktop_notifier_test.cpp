// Alerts as desktop notifications, with their sounds: what the notification service receives,
// which sound file is played (through a listening player), and what is logged when the service
// or a sound file is missing.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/debug_log.h"
#include "desktop_shell/desktop_shell_fixture.h"
#include "linux/desktop_notifier.h"
#include "support/log_entries.h"
#include "support/test_environment.h"

namespace zt::testing {
namespace {

// Builds notifiers whose sound switch reads sounds_on_ and whose player records the path in
// played_ instead of playing it, always reporting success.
class desktop_notifier_test : public desktop_shell_test {
 protected:
  std::unique_ptr<desktop_notifier> make_notifier(const std::string& asset_folder = ZENTLOW_ASSET_FOLDER) {
    return std::make_unique<desktop_notifier>(asset_folder, [this] { return sounds_on_; },
                                              [this](const std::string& path) {
                                                played_.push_back(path);
                                                return true;
                                              });
  }

  bool sounds_on_ = true;
  std::vector<std::string> played_;
};

TEST_F(desktop_notifier_test, alerts_reach_the_notification_service_with_the_sound_the_text_calls_for) {
  auto service = start_desktop_services({"--notifications"});
  auto notifier = make_notifier();
  const struct {
    const char* text;
    bool sounds_on;
    const char* sound;  // empty: silent
  } cases[] = {
      {"Focus session ended.", true, "End_Of_Session_Report.wav"},
      {"Focus session started.", true, "Balance_Alert.wav"},
      {"How was your day? Time to refocus!", true, "End_Of_Day_Report.wav"},
      {"Zentlow is now unpaused.", true, ""},
      {"Focus session ended.", false, ""},
  };
  // Starts at 0, so the first alert replaces nothing; after that it holds the id the notifier last
  // received.
  std::uint32_t shown_before = 0;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.text);
    sounds_on_ = each.sounds_on;
    played_.clear();
    notifier->show_alert(each.text);
    // Each show_alert makes the test notification service print one JSON line describing the call
    // it received.
    const nlohmann::json call = nlohmann::json::parse(pumped_line(*service));
    EXPECT_EQ(call.at("summary"), "Zentlow Alert");
    EXPECT_EQ(call.at("body"), each.text);
    EXPECT_EQ(call.at("app_name"), "Zentlow");
    EXPECT_EQ(call.at("app_icon"), std::string(ZENTLOW_ASSET_FOLDER) + "zentlow.png");
    EXPECT_EQ(call.at("hints").at("suppress-sound"), "true");
    // Each alert takes the place of the one before.
    EXPECT_EQ(call.at("replaces_id"), shown_before);
    // The id arrives asynchronously, so the main loop is pumped until the notifier reports a new
    // one.
    ASSERT_TRUE(eventually_pumped([&] { return notifier->shown_id() != shown_before; }));
    shown_before = notifier->shown_id();
    // *each.sound tests the first character, so an empty sound string expects no file played.
    const std::vector<std::string> expected =
        *each.sound ? std::vector<std::string>{std::string(ZENTLOW_ASSET_FOLDER) + each.sound}
                    : std::vector<std::string>{};
    EXPECT_EQ(played_, expected);
  }
}

TEST_F(desktop_notifier_test, a_missing_sound_file_is_logged_and_the_alert_still_shown) {
  auto service = start_desktop_services({"--notifications"});
  // The folder exists but holds no sound files, so the lookup for the session-end sound fails.
  const std::string empty_folder = make_scratch_folder("no-sounds") + "/";
  auto notifier = make_notifier(empty_folder);
  notifier->show_alert("Focus session ended.");
  EXPECT_EQ(nlohmann::json::parse(pumped_line(*service)).at("body"), "Focus session ended.");
  EXPECT_TRUE(played_.empty());
  // The 2: prefix is part of the logged line as debug_log_has matches it.
  EXPECT_TRUE(debug_log_has("2:[desktop_notifier::show_alert] sound file missing: " + empty_folder +
                            "End_Of_Session_Report.wav"));
}

TEST_F(desktop_notifier_test, without_a_notification_service_the_alert_is_logged_as_lost) {
  // No desktop services are started, so no notification service is on the bus.
  auto notifier = make_notifier();
  notifier->show_alert("Focus session ended.");
  // The loss is only known once the failed call returns, hence the pumped wait.
  EXPECT_TRUE(eventually_pumped([] { return debug_log_mentions("[desktop_notifier] the alert was not shown: "); }));
  // The sound does not depend on the service.
  EXPECT_EQ(played_, std::vector<std::string>{std::string(ZENTLOW_ASSET_FOLDER) + "End_Of_Session_Report.wav"});
}

}  // namespace
}  // namespace zt::testing
