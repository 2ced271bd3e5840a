/*
 * Checks the pusher's shove cycle against a recording push service. The cycle flushes pending
 * activity to a file, uploads activity files to the account's host and then to the mirrors,
 * deletes or backs up the uploaded files, sets the status, re-activates when the machine identity
 * changes, reports the time zone and sends the debug log. The fixture fills the config singleton
 * with hosts, keys and identity, pins the clock at start_time, and gives the pusher a zone
 * provider that reads zone_name. Files are put in the activities directory by name, and the
 * service fails by host, by file name or by kind of call, as each test sets.
 */
#include "engine/pusher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"
#include "support/test_environment.h"
#include "ui/string_table.h"

namespace zt {
namespace {

namespace api = ZIRudo::Network::API;
using ZIRudo::Network::CurlError;

// In clock ticks; the time zone test expects it back in seconds as 1706707501.0.
constexpr time_point start_time = 1'706'707'501 * ticks_per_second;
constexpr duration hour = seconds(3600);

// Records every call; fails the ones it is told to with the service's message "offline".
struct recording_service : push_service {
  struct upload {
    std::string file_name, host, account_key;
  };
  std::vector<upload> uploads;
  std::vector<api::TimezoneEvent> time_zones;
  std::vector<std::string> debug_logs;
  int activations = 0;
  // An upload fails if either its host or its file name is listed.
  std::set<std::string> failing_hosts;
  std::set<std::string> failing_files;
  bool fail_activation = false, fail_time_zone = false, fail_debug_log = false;

  void activate_silent() override {
    ++activations;
    if (fail_activation) throw CurlError("offline");
  }
  void upload_activity_log(const std::string& path, const std::string& host, const std::string& key) override {
    // Uploads are recorded by file name alone, so the tests can compare them without the
    // directory.
    const std::string name = std::filesystem::path(path).filename().string();
    if (failing_hosts.count(host) || failing_files.count(name)) throw CurlError("offline");
    uploads.push_back({name, host, key});
  }
  void upload_debug_log(const std::string& text) override {
    if (fail_debug_log) throw CurlError("offline");
    debug_logs.push_back(text);
  }
  void upload_tz_event(const std::string&, const api::TimezoneEvent& event) override {
    if (fail_time_zone) throw CurlError("offline");
    time_zones.push_back(event);
  }
};

class Pusher : public ::testing::Test {
 protected:
  void SetUp() override {
    // Uploads go to the api host; the web host is used only when the api host is empty.
    settings.url.set("service.test");
    settings.api_url.set("api.service.test");
    settings.account_key.set("account-1");
    settings.data_key.set("data-1");
    // The identity is compared between shoves, and a change triggers a silent activation.
    settings.activated = true;
    settings.system.update([](system_description& system) {
      system.computer_name = "DESK-1";
      system.user_name = "ann";
    });
  }

  std::string put_file(const std::string& name) {
    // The contents do not matter; only the extension decides whether a file is uploaded.
    const std::string path = activities_directory() + "/" + name;
    testing::write_file(path, "x");
    return path;
  }
  static bool exists(const std::string& path) { return std::filesystem::exists(path); }
  std::set<std::string> uploaded_names() const {
    std::set<std::string> names;
    for (const auto& upload : service.uploads) names.insert(upload.file_name);
    return names;
  }

  testing::manual_clock clock{start_time};
  testing::scoped_clock use_clock{clock};
  config& settings = config::instance();
  std::shared_ptr<activities_manager> activities = std::make_shared<activities_manager>();
  recording_service service;
  std::string zone_name = "W. Europe Standard Time";
  // The pusher asks this lambda for the zone on each report, so reassigning zone_name changes what
  // it reports.
  pusher push{activities, settings, service, [this] { return zone_name; }};
};

TEST_F(Pusher, UploadsActivityFilesAndDeletesOrKeepsThem) {
  for (const bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "backup" : "delete");
    settings.backup_log = backup;
    service.uploads.clear();
    const std::string plain = put_file("a.ztc"), packed = put_file("b.ztg"), other = put_file("c.txt");
    // Pending activity that the shove flushes to a file of its own before uploading.
    activities->log("editor,1.0,,Notes,,2024-01-31 14:25:01,2024-01-31 14:26:01,,,,,\r\n");

    push.shove();

    // The flushed log is the third file.
    ASSERT_EQ(service.uploads.size(), 3u);
    EXPECT_TRUE(uploaded_names().count("a.ztc") && uploaded_names().count("b.ztg"));
    for (const auto& upload : service.uploads) {
      EXPECT_EQ(upload.host, "api.service.test");
      EXPECT_EQ(upload.account_key, "account-1");
    }
    EXPECT_EQ(activities->pending_lines(), 0u);
    // Uploaded files leave the activities directory in both modes; with backup_log they are moved
    // to the backup directory.
    EXPECT_FALSE(exists(plain) || exists(packed));
    // A file with another extension is neither uploaded nor removed.
    EXPECT_TRUE(exists(other));
    EXPECT_EQ(exists(activities_backup_directory() + "/a.ztc"), backup);
    EXPECT_EQ(exists(activities_backup_directory() + "/b.ztg"), backup);
    const status_message status = settings.status.get();
    EXPECT_EQ(status.text, format_status("status_message_sent_data_at", time_to_simple_string(start_time)));
    EXPECT_EQ(status.is_error, 0);
    EXPECT_EQ(settings.last_successful_send.load(), start_time);
    // Removed so that the next pass's checks see only the files it creates.
    std::filesystem::remove(other);
  }
}

TEST_F(Pusher, FallsBackToTheWebHostWithoutAnApiHost) {
  settings.api_url.set("");
  put_file("a.ztc");
  push.shove();
  ASSERT_EQ(service.uploads.size(), 1u);
  EXPECT_EQ(service.uploads[0].host, "service.test");
}

TEST_F(Pusher, AFailedFileStaysAndIsOfferedAgain) {
  const std::string failing = put_file("a.ztc"), passing = put_file("b.ztg");
  service.failing_files = {"a.ztc"};
  push.shove();
  EXPECT_TRUE(exists(failing));
  EXPECT_FALSE(exists(passing));
  // A failed file does not stop the other files in the same shove.
  EXPECT_TRUE(testing::debug_log_has("2:[pusher:shove] Error Response: offline"));

  service.failing_files.clear();
  service.uploads.clear();
  push.shove();
  EXPECT_EQ(uploaded_names(), std::set<std::string>{"a.ztc"});
  EXPECT_FALSE(exists(failing));
}

TEST_F(Pusher, AnUploadedFileThatCannotBeMovedStaysAndIsSentAgainLater) {
  settings.backup_log = true;
  // Folders in the backups under the files' names: the uploaded files cannot be moved there.
  const std::string backups = activities_backup_directory();
  // Directories already at the backup targets make the moves fail.
  for (const char* name : {"/a.ztc", "/b.ztg"}) std::filesystem::create_directories(backups + name);
  const std::string first = put_file("a.ztc"), second = put_file("b.ztg");

  // The failed move is logged, not thrown, and the upload still counts as a success for the
  // status.
  EXPECT_NO_THROW(push.shove());
  EXPECT_EQ(uploaded_names(), (std::set<std::string>{"a.ztc", "b.ztg"}));
  EXPECT_TRUE(exists(first) && exists(second));
  EXPECT_TRUE(testing::debug_log_mentions("[pusher:shove] Uploaded " + first + " but could not remove it ("));
  EXPECT_EQ(settings.status.get().is_error, 0);

  for (const char* name : {"/a.ztc", "/b.ztg"}) std::filesystem::remove_all(backups + name);
  service.uploads.clear();
  push.shove();
  // Files left in place are uploaded again once the move can succeed.
  EXPECT_EQ(uploaded_names(), (std::set<std::string>{"a.ztc", "b.ztg"}));
  EXPECT_FALSE(exists(first) || exists(second));
  EXPECT_TRUE(exists(backups + "/a.ztc") && exists(backups + "/b.ztg"));
}

TEST_F(Pusher, RaisesTheErrorFlagOnlyAfterADayWithoutASend) {
  struct failure_case {
    duration since_last_send;
    int flag_before;
    int flag_after;
  };
  // The flag rises only when the last successful send is more than 24 hours before now: 24 h keeps
  // 0, and 24 h plus one tick gives 1. A flag already set stays set, even one hour after a send.
  const failure_case cases[] = {
      {23 * hour, 0, 0}, {25 * hour, 0, 1}, {hour, 1, 1}, {24 * hour, 0, 0}, {24 * hour + 1, 0, 1}};
  service.failing_hosts = {"api.service.test"};
  const std::string file = put_file("a.ztc");
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.since_last_send);
    // The clock stays at start_time, so this sets how long ago the last send was.
    settings.last_successful_send = start_time - c.since_last_send;
    settings.set_status("before", c.flag_before);
    push.shove();
    // The service's error message becomes the status text whatever the flag is.
    EXPECT_EQ(settings.status.get().text, "offline");
    EXPECT_EQ(settings.status.get().is_error, c.flag_after);
    EXPECT_TRUE(exists(file));
  }
}

TEST_F(Pusher, MirrorsGetEachFileAfterTheAccountAndTheirFailuresAreAbsorbed) {
  settings.debug_log_level = log_level::errors | log_level::network | log_level::service;
  settings.mirrored_accounts.set({{"mirror-1.test", "key-m1"}, {"mirror-2.test", "key-m2"}});
  service.failing_hosts = {"mirror-1.test"};
  const std::string file = put_file("a.ztc");
  // Mirrors are tried in list order after the account upload. mirror-1 fails but mirror-2 still
  // gets the file, and the file is removed because the account upload succeeded.
  push.shove();
  ASSERT_EQ(service.uploads.size(), 2u);
  EXPECT_EQ(service.uploads[0].host, "api.service.test");
  EXPECT_EQ(service.uploads[1].host, "mirror-2.test");
  EXPECT_EQ(service.uploads[1].account_key, "key-m2");
  EXPECT_FALSE(exists(file));
  EXPECT_TRUE(testing::debug_log_has("386:[pusher:send_log] Failed to send to mirror"));

  // When the account's upload fails the mirrors are not tried and the file stays.
  service.uploads.clear();
  service.failing_hosts = {"api.service.test"};
  put_file("b.ztc");
  push.shove();
  EXPECT_TRUE(service.uploads.empty());
  EXPECT_TRUE(exists(activities_directory() + "/b.ztc"));
}

TEST_F(Pusher, WithoutActivationFlushesAndReportsButUploadsNothing) {
  // With activation neither set nor checked, the upload step is skipped while the flush and the
  // time zone report still run.
  settings.activated = false;
  settings.activation_check_enabled = false;
  activities->log("editor,1.0,,Notes,,2024-01-31 14:25:01,2024-01-31 14:26:01,,,,,\r\n");
  push.shove();
  EXPECT_TRUE(service.uploads.empty());
  EXPECT_EQ(activities->pending_lines(), 0u);
  EXPECT_FALSE(std::filesystem::is_empty(activities_directory()));
  EXPECT_EQ(service.time_zones.size(), 1u);
}

TEST_F(Pusher, ChangedIdentityReactivatesSilentlyAndTheCycleGoesOn) {
  struct identity_case {
    bool activation_fails;
    const char* status_key;
    int flag;
  };
  push.shove();  // remembers the identity
  for (const identity_case& c : {identity_case{false, "status_message_reactivation_success", 0},
                                 identity_case{true, "status_error_invalid_response", 1}}) {
    SCOPED_TRACE(c.status_key);
    service.fail_activation = c.activation_fails;
    service.time_zones.clear();
    settings.system.update([](system_description& system) { system.computer_name += "-renamed"; });
    const int activations = service.activations;
    // One activation per change of identity, whether it succeeds or not.
    push.shove();
    EXPECT_EQ(service.activations, activations + 1);
    EXPECT_EQ(settings.status.get().text, status_text(c.status_key));
    EXPECT_EQ(settings.status.get().is_error, c.flag);
    // A second shove with the same name does not activate again, even after a failed activation.
    push.shove();
    EXPECT_EQ(service.activations, activations + 1) << "the same identity again";
  }
  put_file("a.ztc");
  push.shove();
  // After the identity changes, the cycle still uploads files.
  EXPECT_EQ(uploaded_names(), std::set<std::string>{"a.ztc"});
}

TEST_F(Pusher, ReportsTheTimeZoneOncePerChangeAndRetriesAFailedReport) {
  push.shove();
  // The second shove finds the zone unchanged and reports nothing.
  push.shove();
  ASSERT_EQ(service.time_zones.size(), 1u);
  EXPECT_EQ(service.time_zones[0].timezone, "W. Europe Standard Time");
  EXPECT_DOUBLE_EQ(service.time_zones[0].start_time, 1706707501.0);

  zone_name = "Eastern Standard Time";
  clock.advance(seconds(10) + 5);  // half a microsecond is cut away
  service.fail_time_zone = true;
  // The failed report is logged and retried at the next shove.
  push.shove();
  service.fail_time_zone = false;
  clock.advance(hour);
  push.shove();
  push.shove();
  ASSERT_EQ(service.time_zones.size(), 2u);
  EXPECT_EQ(service.time_zones[1].timezone, "Eastern Standard Time");
  // The retried report keeps the time of the change, start_time plus 10 s, not the time of the
  // retry an hour later.
  EXPECT_DOUBLE_EQ(service.time_zones[1].start_time, 1706707511.0);
  EXPECT_TRUE(testing::debug_log_has(
      "130:[pusher:post_system_timezone] Caught ZIRudo::Network::Exception: offline"));
}

TEST_F(Pusher, ReportsNoTimeZoneWithoutDataKeyOrKnownZone) {
  settings.data_key.set("");
  push.post_system_timezone();
  settings.data_key.set("data-1");
  zone_name.clear();
  // Both an empty data key and an empty zone name skip the report without calling the service.
  push.post_system_timezone();
  EXPECT_TRUE(service.time_zones.empty());
}

TEST_F(Pusher, SendsTheDebugLogAfterEverySuccessfulUpload) {
  settings.debug_log_send_enabled = true;
  settings.debug_log_level = log_level::errors | log_level::network;
  put_file("a.ztc");
  put_file("b.ztc");
  // Each of the two uploads is followed by a debug log send.
  push.shove();
  ASSERT_EQ(service.debug_logs.size(), 2u);
  EXPECT_NE(service.debug_logs[1].find("[pusher:send_log]"), std::string::npos);
  EXPECT_EQ(service.debug_logs[1].find("[pusher]shove"), std::string::npos) << "the first send emptied the log";
}

TEST_F(Pusher, SendDebugLogKeepsTheLogWhenItCannotBeSent) {
  reset_debug_log();
  // With an empty log there is nothing to send, so the call returns false.
  EXPECT_FALSE(push.send_debug_log());
  EXPECT_TRUE(service.debug_logs.empty());

  write_debug_log("something worth reading", log_level::always);
  service.fail_debug_log = true;
  EXPECT_FALSE(push.send_debug_log());
  // A failed send keeps the entries for the next try.
  EXPECT_TRUE(testing::debug_log_mentions("something worth reading"));

  service.fail_debug_log = false;
  EXPECT_TRUE(push.send_debug_log());
  ASSERT_EQ(service.debug_logs.size(), 1u);
  EXPECT_NE(service.debug_logs[0].find("something worth reading"), std::string::npos);
  // A successful send empties the log.
  EXPECT_FALSE(testing::debug_log_mentions("something worth reading"));
}

}  // namespace
}  // namespace zt
