/*
 * Checks the help text, which help_info_text builds as nine CRLF-ended lines from the config, a
 * focus session summary and a given "now". The fixture's start_over rebuilds one fixed state, so
 * each case changes a single thing and checks a single line. help_info_refresh is checked for its
 * quiet first calls, its rebuild on every later call, and for turning a build that throws into an
 * error text.
 */
#include "ui/help_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config.h"
#include "support/log_entries.h"
#include "support/test_environment.h"

namespace zt {
namespace {

// Every time falls on one fixed local day, so the formatted dates and times match the expected
// strings.
time_point at(int hour, int minute, int second) { return local_time_point(2024, 1, 15, hour, minute, second); }

// Splits the text on "\r\n". Any text after the last break fails the check, because every line
// must end with CRLF.
std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // start moves past the two-byte break to the next line.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last line break";
  return lines;
}

class HelpInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testing::make_scratch_folder("help_info");
    start_over();
  }

  void start_over() {
    settings = std::make_unique<config>(folder + "/zentlowd.json", folder + "/base_config.json");
    settings->set_status("Successfully sent data at 2024-Jan-15 10:00:00", 0);
    settings->last_successful_send = at(10, 0, 0);
    settings->application_start_time = at(8, 30, 0);
    settings->daemon_start_time = at(8, 30, 5);
    settings->last_scan_time = at(10, 45, 29);
    settings->last_push_time = at(10, 42, 0);
    settings->last_pull_time = at(10, 40, 0);
    settings->premium_enabled = true;
    settings->system = system_description{"ada", "LAB-7", "", "", "", "Ubuntu 24.04"};
    // The key has 32 characters, and the help line shows only its last five, "BCDEF".
    settings->account_key.set("0123456789abcdef0123456789ABCDEF");
    settings->last_browser_seen.set("firefox: accessibility");
    // The session is running, ends at 11:10 and blocks 4 items.
    session = {true, at(11, 10, 0), 4};
  }

  std::vector<std::string> lines() { return crlf_lines(help_info_text(*settings, session, now)); }

  std::string folder;
  std::unique_ptr<config> settings;
  focus_session_summary session;
  // Measured from 10:45:30, the last send at 10:00:00 is 00:45:30 ago and the start at 08:30:00 is
  // 02:15:30 ago.
  time_point now = at(10, 45, 30);
};

TEST_F(HelpInfo, NineLinesDescribeTheClient) {
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Current Status: Successfully sent data at 2024-Jan-15 10:00:00",
                         "Last Successful Send: 2024-Jan-15 10:00:00 (00:45:30)",
                         "Application Running Since: 2024-Jan-15 08:30:00 (02:15:30) current: 2024-Jan-15 10:45:30",
                         "Application Information: 3.4.0.9 ev: 2024-Jan-15 08:30:05 sc: 2024-Jan-15 10:45:29",
                         "Thread Information:  ps: 2024-Jan-15 10:42:00 pl: 2024-Jan-15 10:40:00",
                         "Premium User Information: ada@LAB-7 : BCDEF",
                         "Focus Session Information: (Enabled) with 4 blocked items until: 2024-Jan-15 11:10:00",
                         "Platform Version: Ubuntu 24.04",
                         "URL Source: firefox: accessibility",
                     }));
}

TEST_F(HelpInfo, LinesFollowTheState) {
  // These cases show that a key tail appears only for keys of more than ten characters: 10
  // characters shows "unset" and 11 shows "6789X". An elapsed time of two days is shown capped at
  // 23:59:59. On the session line, "(Enabled)" follows running, while the blocked-items tail
  // follows end_time.
  const struct {
    const char* name;
    std::function<void(config&, focus_session_summary&)> change;
    std::size_t line;
    std::string expected;
  } cases[] = {
      {"key of 10 characters", [](config& c, focus_session_summary&) { c.account_key.set("0123456789"); }, 5,
       "Premium User Information: ada@LAB-7 : unset"},
      {"key of 11 characters", [](config& c, focus_session_summary&) { c.account_key.set("0123456789X"); }, 5,
       "Premium User Information: ada@LAB-7 : 6789X"},
      {"no key", [](config& c, focus_session_summary&) { c.account_key.set(""); }, 5,
       "Premium User Information: ada@LAB-7 : unset"},
      {"lite", [](config& c, focus_session_summary&) { c.premium_enabled = false; }, 5,
       "Lite User Information: ada@LAB-7 : BCDEF"},
      {"no session", [](config&, focus_session_summary& s) { s = {}; }, 6, "Focus Session Information: (Disabled)"},
      {"session without an end", [](config&, focus_session_summary& s) { s.end_time.reset(); }, 6,
       "Focus Session Information: (Enabled)"},
      {"blocking with an end but no session of our own", [](config&, focus_session_summary& s) { s.running = false; },
       6, "Focus Session Information: (Disabled) with 4 blocked items until: 2024-Jan-15 11:10:00"},
      {"no browser yet", [](config& c, focus_session_summary&) { c.last_browser_seen.set(""); }, 8,
       "URL Source: no browser seen yet"},
      {"never pushed", [](config& c, focus_session_summary&) { c.last_push_time = invalid_time(); }, 4,
       "Thread Information:  ps: Invalid Time pl: 2024-Jan-15 10:40:00"},
      {"last send more than a day ago",
       [](config& c, focus_session_summary&) { c.last_successful_send = at(10, 0, 0) - seconds(2 * 86400); }, 1,
       "Last Successful Send: 2024-Jan-13 10:00:00 (23:59:59)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is reset for each case, so changes never add up across cases.
    start_over();
    c.change(*settings, session);
    const std::vector<std::string> shown = lines();
    // The size is checked first so that indexing shown[c.line] stays in range.
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[c.line], c.expected);
  }
}

// The first three calls return nothing and never run the build. Each later call runs it again.
TEST(HelpInfoRefresh, StaysQuietThreeTimesThenRebuildsOnEveryCall) {
  help_info_refresh refresh;
  int builds = 0;
  // Counts the builds so the test can prove the quiet calls never ran it.
  const auto build = [&builds] { return "text " + std::to_string(++builds); };
  for (int call = 1; call <= 3; ++call) EXPECT_EQ(refresh.refresh(build), std::nullopt) << call;
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(refresh.refresh(build), "text 1");
  EXPECT_EQ(refresh.refresh(build), "text 2");
}

TEST(HelpInfoRefresh, AFailingBuildShowsAnErrorText) {
  const struct {
    const char* name;
    std::function<std::string()> build;
    std::string logged;
  } cases[] = {
      {"standard exception", []() -> std::string { throw std::runtime_error("clock broke"); },
       "2:[ui:refresh_help_info] Caught std::exception: clock broke"},
      {"anything else", []() -> std::string { throw 42; }, "2:[ui:refresh_help_info] Caught unknown exception!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    help_info_refresh refresh;
    // Uses up the quiet calls, so the next call really runs the throwing build.
    for (int call = 0; call < help_info_refresh::quiet_calls; ++call) refresh.refresh(c.build);
    // Both std::exception and any other thrown value are caught, logged under the
    // ui:refresh_help_info tag, and replaced by a fixed error text.
    EXPECT_EQ(refresh.refresh(c.build), "Error setting help info");
    EXPECT_TRUE(testing::debug_log_has(c.logged));
    // The next tick tries again.
    EXPECT_EQ(refresh.refresh([] { return std::string("recovered"); }), "recovered");
  }
}

}  // namespace
}  // namespace zt
