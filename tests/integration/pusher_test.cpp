// The pusher against the local service: what the service has stored after push cycles, with
// a mirror account and across an outage.
#include "engine/pusher.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/paths.h"
#include "integration/client_fixture.h"

namespace zt::testing {
namespace {

using nlohmann::json;

// Builds one CSV activity record titled "Notes MM" that lasts 30 seconds from 14:MM on a fixed
// day. For example, minute 3 gives "Notes 03", 14:03:00 to 14:03:30, and the padding keeps titles
// two digits long for comparison.
std::string activity_line(int minute) {
  const std::string m = (minute < 10 ? "0" : "") + std::to_string(minute);
  return "editor,1.2,,Notes " + m + ",,2024-01-31 14:" + m + ":00,2024-01-31 14:" + m + ":30,,,,,\r\n";
}

class PusherService : public ClientTest {
 protected:
  // Each test starts activated, with no mirrors and no backup copies, and turns on only what it
  // checks.
  void SetUp() override {
    ClientTest::SetUp();
    settings.activated = true;
    settings.mirrored_accounts.set({});
    settings.backup_log = false;
  }

  json stored_rows(const std::string& account_key) {
    return local.control.activities(account_key);
  }
  static std::multiset<std::string> titles(const json& rows) {
    std::multiset<std::string> found;
    for (const json& row : rows) found.insert(row.at("title").get<std::string>());
    return found;
  }
  // Counts regular files in the activities directory. Delivered records should leave none, and
  // undelivered ones stay as files.
  static std::size_t activity_files() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(activities_directory())) {
      count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
  }

  std::shared_ptr<activities_manager> activities = std::make_shared<activities_manager>();
  pusher push{activities, settings};
};

TEST_F(PusherService, RecordsReachTheAccountAndTheMirrorOnce) {
  const seeded_account mirror = local.control.create_account();
  // The mirror account lives on the same service, keyed by the service host.
  settings.mirrored_accounts.set({{local.service_host, mirror.account_key}});
  activities->log(activity_line(1));
  activities->log(activity_line(2));

  push.shove();
  push.shove();  // nothing left to send

  // Multisets keep duplicates, so a record stored twice would fail the comparison.
  const std::multiset<std::string> expected{"Notes 01", "Notes 02"};
  EXPECT_EQ(titles(stored_rows(account.account_key)), expected);
  EXPECT_EQ(titles(stored_rows(mirror.account_key)), expected);
  EXPECT_EQ(activity_files(), 0u);
  EXPECT_EQ(settings.status.get().is_error, 0);
}

TEST_F(PusherService, AnOutageKeepsTheFilesUntilTheServiceAnswersAgain) {
  settings.backup_log = true;
  std::size_t kept = 0;
  // Two outage kinds in turn: a 500 status, then a dropped connection. Each round logs two new
  // records (minutes 1 and 2, then 3 and 4) and pushes after each one.
  for (const json& fault : {json{{"path", "/collect"}, {"status", 500}}, json{{"path", "/collect"}, {"drop", true}}}) {
    SCOPED_TRACE(fault.dump());
    local.control.add_fault(fault);
    activities->log(activity_line(fault.contains("drop") ? 3 : 1));
    push.shove();
    activities->log(activity_line(fault.contains("drop") ? 4 : 2));
    push.shove();
    // Each round leaves two undelivered files, so the expected count is 2 after the first round
    // and 4 after the second.
    kept += 2;
    EXPECT_EQ(activity_files(), kept);
    EXPECT_FALSE(settings.status.get().text.empty());
    // Cleared each round so the next round sees only its own fault. After the loop, the service
    // answers normally again.
    local.control.clear_faults();
  }
  EXPECT_TRUE(stored_rows(account.account_key).empty());

  // One push once the service is back delivers all four kept records together.
  push.shove();
  EXPECT_EQ(titles(stored_rows(account.account_key)),
            (std::multiset<std::string>{"Notes 01", "Notes 02", "Notes 03", "Notes 04"}));
  EXPECT_EQ(activity_files(), 0u);
  // backup_log is on in this test, so delivered records leave copies in the backup directory even
  // after their files go.
  EXPECT_FALSE(std::filesystem::is_empty(activities_backup_directory()));
  EXPECT_EQ(settings.status.get().is_error, 0);
}

TEST_F(PusherService, ReportsTheSystemTimeZoneByItsWindowsName) {
  // TZ names an IANA zone. The service is expected to receive the Windows zone name, and only once
  // across two pushes.
  setenv("TZ", "Europe/Berlin", 1);
  push.shove();
  push.shove();
  const json events = local.control.account(account.account_key).at("timezone_events");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("timezone"), "W. Europe Standard Time");
  EXPECT_EQ(events[0].at("timezone_format"), "windows");
  unsetenv("TZ");
}

}  // namespace
}  // namespace zt::testing
