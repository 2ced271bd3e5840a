/*
 * Exercises the config class through its settings file, JSON input and activation hooks. Each test
 * builds a fresh config in a scratch folder via ConfigFiles and drives load_from_disk, load, save
 * or is_activated. It then checks the fields, the saved JSON read back by saved(), and exact debug
 * log lines. Parameterised file cases pair raw JSON with a check and the log lines expected.
 * Activation installs a scripted_activation whose callbacks each test replaces to make the silent
 * or enterprise call succeed or throw.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "ZIRudo/network_exception.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "support/test_environment.h"
#include "ui/string_table.h"
#include "unit/config/config_files.h"

namespace zt {
namespace {

using testing::ConfigFiles;
using testing::debug_log_has;
using testing::read_file;
using testing::write_file;

TEST_F(ConfigFiles, MissingFileIsCreatedWithTheDefaults) {
  config& settings = fresh_config();
  // With no file, load_from_disk returns false and logs at level 2, yet the defaults still end up
  // on disk, which is what saved() then parses.
  EXPECT_FALSE(settings.load_from_disk(settings_path_));
  EXPECT_TRUE(debug_log_has(
      "2:[config:load_from_disk] Unable to open configuration file for reading - using defaults: " + settings_path_));

  // Durations are written as HH:MM:SS text and the idle settings as integers. An unset
  // last_update_check is written as the text "Invalid Time".
  const nlohmann::json file = saved();
  EXPECT_EQ(file["ux"], "zev");
  EXPECT_EQ(file["scan_interval"], "00:00:01");
  EXPECT_EQ(file["scan_partial_split_interval"], "00:01:00");
  EXPECT_EQ(file["push_interval"], "00:03:00");
  EXPECT_EQ(file["push_initial_interval"], "00:03:00");
  EXPECT_EQ(file["pull_interval"], "00:05:00");
  EXPECT_EQ(file["pull_initial_interval"], "00:00:30");
  EXPECT_EQ(file["focus_session_default_length"], "00:25:00");
  EXPECT_EQ(file["idle_time_start"], 300);
  EXPECT_EQ(file["idle_activity_max_away"], 14400);
  EXPECT_EQ(file["debug_log_level"], 2);
  EXPECT_EQ(file["first_time_running"], true);
  EXPECT_EQ(file["last_update_check"], "Invalid Time");
  EXPECT_EQ(file["firefox_level"], 1);
  // Read-only and run-time keys, and the enterprise keys without a team key, are not written.
  for (const char* absent : {"ssl_enabled", "idle_activities", "enterprise_team_key", "enterprise_user_mode",
                             "enterprise_feedback_url", "enterprise_flag_for_uninstall"}) {
    EXPECT_FALSE(file.contains(absent)) << absent;
  }
}

TEST_F(ConfigFiles, SavedSettingsReadBack) {
  config& first = fresh_config();
  // The quotes and backslash check that the key is escaped on save and read back byte for byte.
  first.account_key = std::string("acct \"quoted\" \\ key");
  first.scan_interval = seconds(5);
  first.idle_time_start = 120;
  // 0x8002 sets a high bit on top of level 2, so the whole unsigned value must survive the file,
  // not just the low level.
  first.debug_log_level = 0x8002;
  first.whitelist = std::vector<std::string>{"example.com", "docs.example.org"};
  first.mirrored_accounts = std::vector<mirrored_account>{{"mirror.example.com", "m1"}, {"other.example", "m2"}};
  first.last_successful_send = time_from_string("2020-02-14 01:23:45");
  // A team key is set so the enterprise keys are written at all; without one they are left out, as
  // the defaults test shows.
  first.enterprise_team_key = std::string("team");
  first.enterprise_user_mode = 1;
  first.save();

  // A second config reads what the first saved, so each field checked below came through the JSON,
  // not through memory.
  config& second = fresh_config();
  ASSERT_TRUE(second.load_from_disk(settings_path_));
  EXPECT_EQ(second.account_key.get(), "acct \"quoted\" \\ key");
  EXPECT_EQ(second.scan_interval.load(), seconds(5));
  EXPECT_EQ(second.idle_time_start.load(), 120);
  EXPECT_EQ(second.debug_log_level.load(), 0x8002u);
  EXPECT_EQ(second.whitelist.get(), (std::vector<std::string>{"example.com", "docs.example.org"}));
  EXPECT_EQ(second.mirrored_accounts.get(),
            (std::vector<mirrored_account>{{"mirror.example.com", "m1"}, {"other.example", "m2"}}));
  EXPECT_EQ(second.last_successful_send.load(), time_from_string("2020-02-14 01:23:45"));
  EXPECT_EQ(second.enterprise_user_mode.load(), 1);
}

// name labels the case in test output, both through PrintTo and through the name generator at the
// end of the suite.
struct file_case {
  const char* name;
  const char* json;
  std::function<void(const config&)> check;
  // Lines the debug log holds afterwards, level first.
  std::vector<std::string> logged = {};
};

// gtest prints a parameter through PrintTo. Printing only the name keeps the std::function member
// out of failure messages.
void PrintTo(const file_case& c, std::ostream* out) { *out << c.name; }

class SettingsFileCases : public ConfigFiles, public ::testing::WithParamInterface<file_case> {};

TEST_P(SettingsFileCases, AreReadAsTheyShouldBe) {
  write_file(settings_path_, GetParam().json);
  config& settings = fresh_config();
  // The log is cleared after construction so only the lines from this load are matched.
  reset_debug_log();
  // A rejected key does not make the load fail: the value is logged as ignored and the field keeps
  // what it held.
  EXPECT_TRUE(settings.load_from_disk(settings_path_));
  GetParam().check(settings);
  for (const std::string& line : GetParam().logged) EXPECT_TRUE(debug_log_has(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Config, SettingsFileCases,
    ::testing::Values(
        file_case{"DurationText", R"({"scan_interval":"00:00:05"})",
                  [](const config& c) { EXPECT_EQ(c.scan_interval.load(), seconds(5)); }},
        file_case{"DurationAsNumberIsIgnored", R"({"scan_interval":5})",
                  [](const config& c) { EXPECT_EQ(c.scan_interval.load(), seconds(1)); },
                  {R"(2:[config:load] ignoring "scan_interval": expected a string, found an integer)"}},
        file_case{"WrongTypesAreIgnored",
                  R"({"logging_enabled":"no","idle_time_start":"60","url":7,"whitelist":"a","debug_log_level":2.5,
                      "enterprise_user_mode":"1","paused_until":false})",
                  [](const config& c) {
                    // Each field keeps its default. A string is never converted to a boolean or
                    // integer, and 2.5 is not truncated to 2.
                    EXPECT_TRUE(c.logging_enabled.load());
                    EXPECT_EQ(c.idle_time_start.load(), 300);
                    EXPECT_FALSE(c.url.get().empty());
                    EXPECT_TRUE(c.whitelist.get().empty());
                    EXPECT_EQ(c.debug_log_level.load(), 2u);
                    EXPECT_EQ(c.enterprise_user_mode.load(), 0);
                    // The rejected false leaves paused_until unset, which compares earlier than
                    // now, so no pause is in effect.
                    EXPECT_LT(c.paused_until.load(), now());
                  },
                  {R"(2:[config:load] ignoring "logging_enabled": expected a boolean, found a string)",
                   R"(2:[config:load] ignoring "idle_time_start": expected an integer, found a string)",
                   R"(2:[config:load] ignoring "url": expected a string, found an integer)",
                   R"(2:[config:load] ignoring "whitelist": expected an array, found a string)",
                   R"(2:[config:load] ignoring "debug_log_level": expected an integer, found a fractional number)",
                   R"(2:[config:load] ignoring "enterprise_user_mode": expected an integer, found a string)",
                   R"(2:[config:load] ignoring "paused_until": expected a string, found a boolean)"}},
        file_case{"NullMeansUnsetAndIsNotLogged", R"({"whitelist":null,"url":null,"scan_interval":null})",
                  [](const config& c) {
                    // null leaves a field as it was without logging: url keeps its non-empty
                    // default and whitelist stays empty.
                    EXPECT_TRUE(c.whitelist.get().empty());
                    EXPECT_FALSE(c.url.get().empty());
                    EXPECT_FALSE(testing::debug_log_mentions("[config:load] ignoring"));
                  }},
        file_case{"UnsetPauseIsInThePast", R"({"paused_until":"Invalid Time"})",
                  [](const config& c) { EXPECT_LT(c.paused_until.load(), now()); }},
        file_case{"MirrorsSkipNonObjects", R"({"mirrored_accounts":[{"url":"u","account_key":"k"},3,"x"]})",
                  [](const config& c) {
                    // Entries count from 0, so the integer is entry 1 and the string entry 2. Only
                    // the object becomes a mirrored_account.
                    EXPECT_EQ(c.mirrored_accounts.get(), (std::vector<mirrored_account>{{"u", "k"}}));
                  },
                  {R"(2:[config:load] ignoring entry 1 of "mirrored_accounts": expected an object, found an integer)",
                   R"(2:[config:load] ignoring entry 2 of "mirrored_accounts": expected an object, found a string)"}},
        file_case{"EmptyObjectKeepsDefaults", "{}",
                  [](const config& c) { EXPECT_EQ(c.push_interval.load(), seconds(180)); }},
        file_case{"IdleActivitiesAreRead", R"({"idle_activities":["zoom","meet.google.com"]})",
                  [](const config& c) {
                    EXPECT_EQ(c.idle_activities.get(), (std::vector<std::string>{"zoom", "meet.google.com"}));
                  }},
        // A zero wait between scans, pushes or pulls would run the loop back to back.
        file_case{"ZeroIntervalsBecomeOneSecond",
                  R"({"scan_interval":"00:00:00","push_interval":"00:00:00","pull_interval":"0:00:00"})",
                  [](const config& c) {
                    // Zero intervals are raised to one second and logged, whereas unparsable ones
                    // keep their current value.
                    EXPECT_EQ(c.scan_interval.load(), seconds(1));
                    EXPECT_EQ(c.push_interval.load(), seconds(1));
                    // The single-digit hour in "0:00:00" is accepted, and the log shows the value
                    // normalised to 00:00:00.
                    EXPECT_EQ(c.pull_interval.load(), seconds(1));
                  },
                  {R"(2:[config:load] "scan_interval" of 00:00:00 is too short - using 00:00:01)",
                   R"(2:[config:load] "push_interval" of 00:00:00 is too short - using 00:00:01)",
                   R"(2:[config:load] "pull_interval" of 00:00:00 is too short - using 00:00:01)"}},
        file_case{"UnparsableDurationsKeepTheirValue",
                  R"({"scan_interval":"soon","push_interval":"1 second","pull_interval":"-1",
                      "push_initial_interval":"","focus_session_default_length":"00:30"})",
                  [](const config& c) {
                    // A duration needs three colon-separated fields: "00:30" has two, "-1" and ""
                    // have none. Each field keeps the value named in the log's "keeping" part.
                    EXPECT_EQ(c.scan_interval.load(), seconds(1));
                    EXPECT_EQ(c.push_interval.load(), seconds(180));
                    EXPECT_EQ(c.pull_interval.load(), seconds(300));
                    EXPECT_EQ(c.push_initial_interval.load(), seconds(180));
                    EXPECT_EQ(c.focus_session_default_length.load(), seconds(25 * 60));
                  },
                  {R"(2:[config:extract_ptime] could not parse duration: soon ("scan_interval" expects HH:MM:SS) - keeping 00:00:01)",
                   R"(2:[config:extract_ptime] could not parse duration: 1 second ("push_interval" expects HH:MM:SS) - keeping 00:03:00)",
                   R"(2:[config:extract_ptime] could not parse duration: -1 ("pull_interval" expects HH:MM:SS) - keeping 00:05:00)",
                   R"(2:[config:extract_ptime] could not parse duration:  ("push_initial_interval" expects HH:MM:SS) - keeping 00:03:00)",
                   R"(2:[config:extract_ptime] could not parse duration: 00:30 ("focus_session_default_length" expects HH:MM:SS) - keeping 00:25:00)"}},
        file_case{"OutOfRangeDurationsKeepTheirValue",
                  R"({"scan_interval":"00:00:60","push_interval":"24:00:00","pull_interval":"00:60:00",
                      "pull_initial_interval":"100:00:00"})",
                  [](const config& c) {
                    // Seconds and minutes at 60, and hours at 24 or more, are rejected as
                    // unparsable rather than carried over.
                    EXPECT_EQ(c.scan_interval.load(), seconds(1));
                    EXPECT_EQ(c.push_interval.load(), seconds(180));
                    EXPECT_EQ(c.pull_interval.load(), seconds(300));
                    EXPECT_EQ(c.pull_initial_interval.load(), seconds(30));
                  },
                  {R"(2:[config:extract_ptime] could not parse duration: 00:00:60 ("scan_interval" expects HH:MM:SS) - keeping 00:00:01)",
                   R"(2:[config:extract_ptime] could not parse duration: 24:00:00 ("push_interval" expects HH:MM:SS) - keeping 00:03:00)",
                   R"(2:[config:extract_ptime] could not parse duration: 00:60:00 ("pull_interval" expects HH:MM:SS) - keeping 00:05:00)",
                   R"(2:[config:extract_ptime] could not parse duration: 100:00:00 ("pull_initial_interval" expects HH:MM:SS) - keeping 00:00:30)"}},
        // Waits before the first push or pull happen once and may be zero.
        file_case{"ShortFormsAndZeroFirstWaitsAreRead",
                  R"({"push_interval":"0:05:00","pull_interval":"23:59:59","push_initial_interval":"00:00:00",
                      "pull_initial_interval":"00:00:03"})",
                  [](const config& c) {
                    EXPECT_EQ(c.push_interval.load(), seconds(300));
                    // 23:59:59 is the largest accepted duration: 23*3600 + 59*60 + 59 = 86399
                    // seconds.
                    EXPECT_EQ(c.pull_interval.load(), seconds(86399));
                    // Unlike the repeating intervals, the first push wait stays at zero instead of
                    // being raised to one second.
                    EXPECT_EQ(c.push_initial_interval.load(), 0);
                    EXPECT_EQ(c.pull_initial_interval.load(), seconds(3));
                  }}),
    [](const ::testing::TestParamInfo<file_case>& info) { return info.param.name; });

// A mode above 1 is rejected by load. It logs and leaves the earlier value 1 rather than falling
// back to the default 0.
TEST_F(ConfigFiles, EnterpriseModeOutOfRangeKeepsThePreviousValue) {
  config& settings = fresh_config();
  settings.enterprise_user_mode = 1;
  // load takes a DynamicStructure, so incoming settings can be applied without going through a
  // file.
  ZIRudo::DynamicStructure incoming = ZIRudo::DynamicStructure::FromJson(nlohmann::json::parse(R"({"enterprise_user_mode":2})"));
  settings.load(incoming);
  EXPECT_EQ(settings.enterprise_user_mode.load(), 1);
  EXPECT_TRUE(debug_log_has("2:[config:load] enterprise_mode out of range."));
}

TEST_F(ConfigFiles, SslEnabledIsReadButNeverWritten) {
  write_file(settings_path_, R"({"ssl_enabled":false})");
  config& settings = fresh_config();
  ASSERT_TRUE(settings.load_from_disk(settings_path_));
  // ssl_enabled is honoured after the load, but save leaves it out of the file.
  EXPECT_FALSE(settings.ssl_enabled.load());
  settings.save();
  EXPECT_FALSE(saved().contains("ssl_enabled"));
}

TEST_F(ConfigFiles, BaseConfigOverridesOnAFirstRunOnly) {
  write_file(folder_ + "/base_config.json", R"({"enterprise_team_key":"team-1","url":"corp.example"})");
  config& settings = fresh_config();
  settings.load_from_disk(settings_path_);
  // The missing settings file leaves first_time_running at its default true, which is the state in
  // which the base file is loaded over the settings.
  ASSERT_TRUE(settings.first_time_running.load());
  EXPECT_TRUE(settings.load_from_disk(folder_ + "/base_config.json"));
  EXPECT_EQ(settings.enterprise_team_key.get(), "team-1");
  EXPECT_EQ(settings.url.get(), "corp.example");
}

// Three writers save whitelists of changing length while a reader parses the file. Any non-empty
// text read must be whole JSON, so save must never expose a partly written file.
TEST_F(ConfigFiles, ConcurrentSavesNeverLeaveAHalfWrittenFile) {
  config& settings = fresh_config();
  std::atomic<bool> done{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 3; ++t) {
    writers.emplace_back([&settings, t] {
      for (int i = 0; i < 40; ++i) {
        // i % 7 + t gives lengths 0 to 8, so consecutive saves differ in size and a torn write
        // would show as broken JSON.
        settings.whitelist = std::vector<std::string>(static_cast<std::size_t>(i % 7 + t), "site.example");
        settings.save();
      }
    });
  }
  int reads = 0;
  std::thread reader([&] {
    while (!done) {
      const std::string text = read_file(settings_path_);
      // An empty read is not parsed, and reads counts only the texts that were.
      if (!text.empty()) {
        EXPECT_NO_THROW(nlohmann::json::parse(text)) << text;
        ++reads;
      }
    }
  });
  for (auto& writer : writers) writer.join();
  done = true;
  reader.join();
  EXPECT_NO_THROW(nlohmann::json::parse(read_file(settings_path_)));
  // At least one parsed read keeps the test from passing without checking anything.
  EXPECT_GT(reads, 0);
}

TEST_F(ConfigFiles, UnwritableFolderIsLoggedNotFatal) {
  // The settings path lies under folders that don't exist, so the write fails. save must log this
  // and return normally.
  config_ = std::make_unique<config>(folder_ + "/missing/folder/zentlowd.json", folder_ + "/base_config.json");
  config_->save();
  EXPECT_TRUE(testing::debug_log_mentions("[config:save] Unable to write configuration file"));
}

// Answers the activation calls as a test scripts them.
class scripted_activation : public activation_service {
 public:
  // By default the silent call succeeds and the enterprise call returns an empty key. Tests
  // replace these to script other outcomes.
  std::function<void()> silent = [] {};
  std::function<std::string(const std::string&)> enterprise = [](const std::string&) { return std::string(); };
  int silent_calls = 0;

  std::string activate_enterprise(const std::string& team_key) override { return enterprise(team_key); }
  void activate_silent() override {
    // The count goes up before the script runs, so a call that throws is still counted.
    ++silent_calls;
    silent();
  }
};

class Activation : public ConfigFiles {
 protected:
  void SetUp() override {
    ConfigFiles::SetUp();
    fresh_config();
    // The service is set right after the config is built, so every activation call in these tests
    // reaches the script.
    config_->set_activation_service(service_);
  }
  std::shared_ptr<scripted_activation> service_ = std::make_shared<scripted_activation>();
};

TEST_F(Activation, SucceedsOnceAndThenStopsAsking) {
  config_->account_key = std::string("a");
  config_->data_key = std::string("d");
  EXPECT_TRUE(config_->is_activated());
  // The second call makes no silent call: success turns activation_check_enabled off, so later
  // checks skip the service.
  EXPECT_TRUE(config_->is_activated());
  EXPECT_EQ(service_->silent_calls, 1);
  EXPECT_EQ(config_->status.get().text, status_text("status_message_activation_success"));
  EXPECT_FALSE(config_->activation_check_enabled.load());
}

TEST_F(Activation, InvalidKeySignsOut) {
  config_->account_key = std::string("a");
  config_->data_key = std::string("d");
  // InvalidKey clears both keys and saves the cleared file. Its message becomes the status text,
  // marked as an error.
  service_->silent = [] { throw ZIRudo::Network::InvalidKey("Invalid key"); };
  EXPECT_FALSE(config_->is_activated());
  EXPECT_EQ(saved()["account_key"], "");
  EXPECT_EQ(saved()["data_key"], "");
  EXPECT_EQ(config_->status.get().text, "Invalid key");
  EXPECT_EQ(config_->status.get().is_error, 1);
}

TEST_F(Activation, OtherServiceErrorsKeepTheKeys) {
  config_->account_key = std::string("a");
  config_->data_key = std::string("d");
  // A network error is reported in the status but leaves the keys in place.
  service_->silent = [] { throw ZIRudo::Network::CurlError("offline"); };
  EXPECT_FALSE(config_->is_activated());
  EXPECT_EQ(config_->account_key.get(), "a");
  EXPECT_EQ(config_->status.get().text, "offline");
  // Still enabled: the next pull tries again.
  EXPECT_TRUE(config_->activation_check_enabled.load());
}

TEST_F(Activation, MissingKeys) {
  // With neither key, or only the account key, the service is never called and the status asks for
  // re-authentication.
  EXPECT_FALSE(config_->is_activated());
  config_->account_key = std::string("a");
  EXPECT_FALSE(config_->is_activated());
  EXPECT_EQ(config_->status.get().text, "Zentlow needs to re-authenticate for data access.");
  EXPECT_EQ(service_->silent_calls, 0);
}

TEST_F(Activation, EnterpriseTeamKeyObtainsAnAccountKey) {
  config_->enterprise_team_key = std::string("team");
  // The scripted enterprise call returns an account key only for the matching team key. That key
  // is stored and saved, with no silent call made.
  service_->enterprise = [](const std::string& key) { return key == "team" ? "from-team" : ""; };
  // Registered, but uploads still wait for a data key.
  EXPECT_FALSE(config_->is_activated());
  EXPECT_TRUE(config_->activated.load());
  EXPECT_EQ(config_->account_key.get(), "from-team");
  EXPECT_EQ(saved()["account_key"], "from-team");
  EXPECT_EQ(service_->silent_calls, 0);
}

TEST_F(Activation, AuthenticatedNeedsBothKeys) {
  // Both keys must be non-empty; the account key alone is not enough.
  EXPECT_FALSE(config_->is_authenticated());
  config_->account_key = std::string("a");
  EXPECT_FALSE(config_->is_authenticated());
  config_->data_key = std::string("d");
  EXPECT_TRUE(config_->is_authenticated());
}

TEST_F(ConfigFiles, IdentityChangeIsReportedOnce) {
  config& settings = fresh_config();
  settings.account_key = std::string("a");
  settings.system = system_description{"ann", "desk-1", "", "", "", ""};
  // The first call takes note of the identity, so it reports no change.
  EXPECT_FALSE(settings.has_identity_changed());
  settings.system.update([](system_description& s) { s.user_name = "bob"; });
  // A change is reported once; the next call compares against the identity just noted.
  EXPECT_TRUE(settings.has_identity_changed());
  EXPECT_FALSE(settings.has_identity_changed());
  // Loading settings forgets the remembered identity.
  settings.account_key = std::string("b");
  settings.load(ZIRudo::DynamicStructure::FromJson(nlohmann::json::parse(R"({"ux":"zev"})")));
  // The new account key b is taken as the starting point, not reported as a change from a.
  EXPECT_FALSE(settings.has_identity_changed());
}

}  // namespace
}  // namespace zt
