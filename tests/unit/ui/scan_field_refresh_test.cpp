/*
 * Tests scan_field_refresh, which turns a config's system description, current activity, browser
 * source and an idle value into a list of field writes on each refresh. The fixture fills a config
 * in a scratch folder and sets the activity through sample(). It collects each refresh's writes
 * into a map keyed by field, and a field written twice fails the test. The object under test keeps
 * state across calls. The tests check that an unchanged activity writes only idle time and URL
 * source, that the program's own window leaves the previous application fields in place, and that
 * every tenth call runs the injected connection test.
 */
#include "ui/scan_field_refresh.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/config.h"
#include "core/paths.h"
#include "support/test_environment.h"

namespace zt {
namespace {

using fields = std::map<scan_field, std::string>;

// Turns the write list into a map so whole sets of fields can be compared; emplace reports false
// for a field already present, so each refresh must write each field at most once.
fields by_field(const std::vector<scan_field_text>& writes) {
  fields written;
  for (const scan_field_text& write : writes) {
    EXPECT_TRUE(written.emplace(write.field, write.text).second) << "written twice: " << static_cast<int>(write.field);
  }
  return written;
}

class ScanFieldRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testing::make_scratch_folder("scan_fields");
    // Both config files live in a scratch folder made for this test, so settings written here do
    // not come from an earlier test.
    settings = std::make_unique<config>(folder + "/zentlowd.json", folder + "/base_config.json");
    settings->system = system_description{"ada", "LAB-7", "", "", "", ""};
    // A non-empty browser source, so url_source is written as this text;
    // AnEmptyUrlSourceReadsAsNoBrowserSeenYet clears it to reach the fallback wording.
    settings->last_browser_seen.set("firefox: accessibility");
  }

  // Replaces the whole current activity with the version fixed at 1.0, which is why the
  // first-refresh expectation writes version 1.0.
  void sample(const std::string& process, const std::string& title, const std::string& extended_info = "") {
    settings->activity = current_activity{process, "1.0", title, extended_info, ""};
  }

  // Every refresh passes 7 as the idle value, which comes back as the string 7 in idle_time.
  fields refresh() { return by_field(fields_refresh.refresh(*settings, 7)); }

  std::unique_ptr<config> settings;
  int connection_tests = 0;
  // The injected connection test counts its own calls and returns OK #n, so a written ssl_status
  // shows which call produced it; for example, the 20th refresh writes OK #2.
  scan_field_refresh fields_refresh{[this] { return "OK #" + std::to_string(++connection_tests); }};
};

TEST_F(ScanFieldRefresh, TheFirstRefreshWritesEveryScanFieldEvenForTheOwnWindow) {
  sample("Zentlow.exe", "Zentlow Help");
  EXPECT_EQ(refresh(), (fields{
                           {scan_field::debug_log_location, debug_log_path()},
                           {scan_field::idle_time, "7"},
                           {scan_field::os_user, "ada"},
                           {scan_field::machine_name, "LAB-7"},
                           {scan_field::application_name, "Zentlow.exe"},
                           {scan_field::version, "1.0"},
                           {scan_field::window_title, "Zentlow Help"},
                           {scan_field::extended_info, ""},
                           {scan_field::url_source, "firefox: accessibility"},
                       }));
}

// Each step samples a new activity and checks exactly which fields the refresh writes. An
// unchanged sample writes only idle time and URL source, and a process that is_own_application
// accepts writes only idle time. Returning to the earlier window afterwards counts as unchanged,
// which shows the own window did not replace the remembered application. A change of title,
// extended info or process alone writes the full set again.
TEST_F(ScanFieldRefresh, TheOwnWindowInFrontKeepsThePreviousApplication) {
  const std::set<scan_field> sample_fields = {
      scan_field::debug_log_location, scan_field::idle_time,    scan_field::os_user,
      scan_field::machine_name,       scan_field::application_name, scan_field::version,
      scan_field::window_title,       scan_field::extended_info, scan_field::url_source};
  const std::set<scan_field> idle_and_source = {scan_field::idle_time, scan_field::url_source};
  const std::set<scan_field> idle_only = {scan_field::idle_time};
  const struct {
    const char* name;
    const char* process;
    const char* title;
    const char* extended_info;
    std::set<scan_field> written;
  } steps[] = {
      {"first refresh", "firefox", "News", "https://news.test/", sample_fields},
      {"nothing changed", "firefox", "News", "https://news.test/", idle_and_source},
      {"own window in front", "Zentlow.exe", "Zentlow Help", "", idle_only},
      {"own window, lower case", "zentlow", "Assistant", "", idle_only},
      {"back where it was", "firefox", "News", "https://news.test/", idle_and_source},
      {"new title", "firefox", "Sports", "https://news.test/", sample_fields},
      {"new extended info", "firefox", "Sports", "https://news.test/scores", sample_fields},
      {"another application with the same title", "thunderbird", "Sports", "https://news.test/scores",
       sample_fields},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    sample(step.process, step.title, step.extended_info);
    const fields written = refresh();
    std::set<scan_field> written_fields;
    for (const auto& entry : written) written_fields.insert(entry.first);
    EXPECT_EQ(written_fields, step.written);
    // Whenever the application fields are written, they must carry this step's sample rather than
    // an older one.
    if (written.count(scan_field::application_name) != 0) {
      EXPECT_EQ(written.at(scan_field::application_name), step.process);
      EXPECT_EQ(written.at(scan_field::window_title), step.title);
      EXPECT_EQ(written.at(scan_field::extended_info), step.extended_info);
    }
  }
}

TEST_F(ScanFieldRefresh, AnEmptyUrlSourceReadsAsNoBrowserSeenYet) {
  settings->last_browser_seen.set("");
  sample("firefox", "News");
  EXPECT_EQ(refresh().at(scan_field::url_source), "no browser seen yet");
}

TEST_F(ScanFieldRefresh, EveryTenthRefreshRunsTheConnectionTest) {
  sample("firefox", "News");
  // Twenty calls cover two full periods. On calls 10 and 20 the counter reaches 1 and 2 and
  // ssl_status is written with that number; on every other call ssl_status is absent.
  for (int call = 1; call <= 20; ++call) {
    const fields written = refresh();
    const bool test_due = call % 10 == 0;
    EXPECT_EQ(connection_tests, call / 10) << call;
    EXPECT_EQ(written.count(scan_field::ssl_status), test_due ? 1u : 0u) << call;
    if (test_due) {
      EXPECT_EQ(written.at(scan_field::ssl_status), "OK #" + std::to_string(call / 10));
    }
  }
}

// Matching ignores case and accepts the bare name and the .exe and .app forms. A name with any
// other suffix and the empty string are not the program.
TEST(OwnApplication, IsTheProgramUnderAnyOfItsNames) {
  const struct {
    const char* process;
    bool own;
  } cases[] = {
      {"zentlow", true},         {"zentlow.exe", true},  {"zentlow.app", true}, {"Zentlow.exe", true},
      {"ZENTLOW.APP", true},     {"zentlow-service", false}, {"zentlow.exe.bak", false},
      {"firefox", false},        {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_own_application(c.process), c.own) << c.process;
}

}  // namespace
}  // namespace zt
