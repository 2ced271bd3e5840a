// A row identical to one already stored for the same account and device would count the same
// time twice: it is skipped, whichever file brings it.
#include <gtest/gtest.h>

#include "database.h"
#include "service_fixture.h"
#include "test_data.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// kOtherRow starts at the second kRow ends, with another application, title and times, so it never
// matches kRow.
const std::string kRow = activity_line("chrome", "Inbox", "https://mail.example.com/",
                                       "2024-01-31 09:00:00", "2024-01-31 09:05:00");
const std::string kOtherRow =
    activity_line("code", "main.cpp", "", "2024-01-31 09:05:00", "2024-01-31 09:35:00");

// Uploads here are plain text, not gzipped; device adds form fields describing the sending device,
// and none are sent by default.
class DuplicateRows : public ServiceTest {
 protected:
  json upload(const std::string& uuid, const std::string& contents, const FormFields& device = {}) {
    return json_of(
        service().upload_activities(account_.account_key, uuid, contents, false, device));
  }

  SeededAccount account_ = service().seed_account();
};

// One second line sent after kRow, the device fields sent with it, and how many rows it should
// store.
struct Repeat {
  const char* name;
  std::string line;
  FormFields device;
  int stored;  // 0 when the line repeats kRow from the same device
};

void PrintTo(const Repeat& c, std::ostream* out) { *out << c.name; }

class RowAfterARow : public DuplicateRows, public ::testing::WithParamInterface<Repeat> {};

// kRow is stored first from the default device. The second file then stores either 0 or 1 row, and
// the other counts as a duplicate, so stored plus duplicate is always 1. Example: identical gives
// stored 0, duplicate 1, and the account still holds 1 row.
TEST_P(RowAfterARow, IsStoredUnlessIdenticalFromTheSameDevice) {
  ASSERT_EQ(upload("f1", kRow)["stored_rows"], 1);
  const json reply = upload("f2", GetParam().line, GetParam().device);
  EXPECT_EQ(reply["c"][0], 0) << reply;
  EXPECT_EQ(reply["stored_rows"], GetParam().stored);
  EXPECT_EQ(reply["duplicate_rows"], 1 - GetParam().stored);
  EXPECT_EQ(service().activities(account_.account_key).size(), 1u + GetParam().stored);
}

// Each case changes exactly one thing from kRow: application, version, title, address, start, end,
// or one device field. Any change is enough to store the row.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowAfterARow,
    ::testing::Values(Repeat{"identical", kRow, {}, 0},
                      Repeat{"other_application",
                             activity_line("firefox", "Inbox", "https://mail.example.com/",
                                           "2024-01-31 09:00:00", "2024-01-31 09:05:00"),
                             {},
                             1},
                      Repeat{"other_version",
                             "chrome,2.0,,Inbox,https://mail.example.com/,2024-01-31 09:00:00,"
                             "2024-01-31 09:05:00,,,,,\r\n",
                             {},
                             1},
                      Repeat{"other_title",
                             activity_line("chrome", "Drafts", "https://mail.example.com/",
                                           "2024-01-31 09:00:00", "2024-01-31 09:05:00"),
                             {},
                             1},
                      Repeat{"other_address",
                             activity_line("chrome", "Inbox", "https://mail.example.org/",
                                           "2024-01-31 09:00:00", "2024-01-31 09:05:00"),
                             {},
                             1},
                      Repeat{"other_start",
                             activity_line("chrome", "Inbox", "https://mail.example.com/",
                                           "2024-01-31 09:00:01", "2024-01-31 09:05:00"),
                             {},
                             1},
                      Repeat{"other_end",
                             activity_line("chrome", "Inbox", "https://mail.example.com/",
                                           "2024-01-31 09:00:00", "2024-01-31 09:05:01"),
                             {},
                             1},
                      Repeat{"other_computer", kRow, {{"computer_name", "DESK-2"}}, 1},
                      Repeat{"other_user_of_the_computer", kRow, {{"os_username", "kim"}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second file holds kRow and kOtherRow twice. kRow matches the stored row, the first kOtherRow
// is new, and the second repeats a row from the same file, so stored is 1 and duplicate is 2. The
// kept kRow still belongs to f1.
TEST_F(DuplicateRows, AFileStoresOnlyItsNewRows) {
  EXPECT_EQ(upload("f1", kRow)["stored_rows"], 1);
  const json reply = upload("f2", kRow + kOtherRow + kOtherRow);
  EXPECT_EQ(reply["stored_rows"], 1);
  EXPECT_EQ(reply["duplicate_rows"], 2);
  const json rows = service().activities(account_.account_key);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["file_uuid"], "f1");
  EXPECT_EQ(rows[1]["application"], "code");
  EXPECT_EQ(rows[1]["file_uuid"], "f2");

  // A fresh account with the same line stores it, since duplicates are only looked for within one
  // account.
  const auto other_account = service().seed_account();
  EXPECT_EQ(json_of(service().upload_activities(other_account.account_key, "f3", kRow,
                                                false))["stored_rows"],
            1)
      << "another account's rows are its own";
}

// A data folder of an earlier service: rows stored twice and no index to find duplicates.
TEST_F(DuplicateRows, AnEarlierDatabaseKeepsItsRowsAndTakesNoNewDuplicates) {
  ASSERT_EQ(upload("f1", kRow)["stored_rows"], 1);
  // The service is stopped first so the test can open its database file directly.
  service_.reset();
  const std::string database_file = (folder_.path() / "zentlow.db").string();
  {
    // Scoped so this connection closes before the service reopens the file.
    Database earlier(database_file);
    // Drops the lookup index and copies every stored row under file f0, leaving two identical rows
    // as in an earlier data folder.
    earlier.session().execute_script(
        "DROP INDEX IF EXISTS activities_by_device_and_start;"
        "INSERT INTO activities (account_id, device_id, file_uuid, application, version, title, "
        "extended_info, start_time, end_time, duration_seconds) SELECT account_id, device_id, "
        "'f0', application, version, title, extended_info, start_time, end_time, "
        "duration_seconds FROM activities;");
  }
  restart();

  // Restarting does not remove the copies already stored.
  EXPECT_EQ(service().activities(account_.account_key).size(), 2u)
      << "rows already stored stay as they are";
  // kRow matches the stored copies and counts once as a duplicate, while kOtherRow is new.
  const json again = upload("f2", kRow + kOtherRow);
  EXPECT_EQ(again["stored_rows"], 1);
  EXPECT_EQ(again["duplicate_rows"], 1);
  // value_or("") turns a missing index into an empty name, so the comparison fails instead of
  // throwing.
  EXPECT_EQ(Database(database_file)
                .session()
                .first<std::string>("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                    "name = 'activities_by_device_and_start'")
                .value_or(""),
            "activities_by_device_and_start")
      << "the lookup's index is added to the earlier file";
}

}  // namespace
}  // namespace zentlow_service::testing
