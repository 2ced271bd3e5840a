// Records cut short or split: the four-hour limit, partial scanning, jumps of the clock, the
// completion at shutdown, and records that cannot reach the disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/test_environment.h"
#include "unit/capture/scanner_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ScannerSplits = scanner_at_work;

TEST_F(ScannerSplits, ARecordOfFourHoursIsWrittenAndContinued) {
  constexpr int four_hours = 14400;
  scan_until(four_hours);
  EXPECT_THAT(recorded_lines(), IsEmpty());
  scan_until(four_hours + 10);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, four_hours - 1), work(four_hours - 1, four_hours + 10)));
}

TEST_F(ScannerSplits, PartialScanningSplitsWhileTheUserIsActive) {
  settings_.partial_scanning_enabled = true;
  settings_.scan_partial_split_interval = seconds(60);
  scan_until(185);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 60), work(60, 120), work(120, 180), work(180, 185)));
}

TEST_F(ScannerSplits, PartialScanningWaitsWhileTheUserIsIdle) {
  settings_.partial_scanning_enabled = true;
  settings_.scan_partial_split_interval = seconds(60);
  scan_until(30);
  desktop_->go_away(100);
  scan_until(129);
  EXPECT_THAT(recorded_lines(), IsEmpty());
  scan_until(130);
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 129)));
}

TEST_F(ScannerSplits, AJumpOfTheClockEndsTheRecordAtTheLastScan) {
  settings_.debug_log_level = log_level::errors | log_level::scan;
  scan_until(10);
  clock_.advance(seconds(60));  // the computer slept
  scan();
  scan_until(80);
  clock_.set_system_now(test_start() + seconds(50));  // the clock was set back
  scan();
  scan_until(52);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 10), work(70, 80), work(50, 52)));
  const std::vector<std::string> entries = debug_log_entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "8:[scanner:scan] System clock skewed, completing record."), 2);
}

// A record started by the scan before the jump has no end yet: it ends where it started
// rather than in 1970.
TEST_F(ScannerSplits, AJumpRightAfterAFocusChangeEndsTheNewRecordAtItsStart) {
  settings_.debug_log_level = log_level::errors;
  scan_until(10);
  desktop_->show(app_window(200, "firefox.exe", "Inbox"));
  scan_until(11);
  clock_.advance(seconds(60));
  scan();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 11), record_line("firefox", "Inbox", 11, 11)));
  EXPECT_TRUE(
      debug_log_has("2:[scanner:scan] We've had a skew but our completed time is invalid, what should we do?."));
}

TEST_F(ScannerSplits, FinishingAtShutdownCompletesTheOpenRecordOnce) {
  scan_until(7);
  scanner_->finish();
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 7)));
}

TEST_F(ScannerSplits, FinishingRightAfterAFocusChangeKeepsTheNewRecord) {
  desktop_->show(app_window(200, "firefox.exe", "Inbox"));
  scan_until(1);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 1), record_line("firefox", "Inbox", 1, 1)));
}

// A window that retitles itself while the user is away gets a record; when the away time
// then ends it, the record must not end before it started.
TEST_F(ScannerSplits, GoingIdleNeverEndsARecordBeforeItsStart) {
  scan_until(10);
  desktop_->go_away(1000);
  scan_until(200);
  desktop_->retitle("main.cpp (changed on disk)");
  scan_until(311);
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 201), record_line("code", "main.cpp (changed on disk)", 201, 201)));
}

// A full log that cannot be written fails no scan (the activities manager reports it); the
// lines stay in memory and no time is recorded twice once the disk works again.
TEST_F(ScannerSplits, AFailedWriteOfAFullLogRecordsNoTimeTwice) {
  const std::string activities = configuration_directory() + "/activities";
  std::filesystem::remove_all(activities);
  write_file(activities, "a file where the folder should be");

  const simulated_window windows[] = {app_window(200, "firefox.exe", "Inbox"), app_window(100, "code.exe", "main.cpp")};
  while (second() < int(activities_manager::full_log_lines) + 5) {
    desktop_->show(windows[second() % 2]);
    clock_.advance(seconds(1));
    EXPECT_NO_THROW(scan()) << "at second " << second();
  }
  EXPECT_GE(activities_->pending_lines(), activities_manager::full_log_lines);

  std::filesystem::remove(activities);
  desktop_->show(windows[0]);
  scan_until(second() + 2);
  scanner_->finish();
  const std::vector<std::string> lines = recorded_lines();
  EXPECT_GE(lines.size(), activities_manager::full_log_lines);
  // No second is recorded twice: ordered by start, each record begins where the last ended
  // or later.
  std::vector<std::pair<std::string, std::string>> periods;
  for (const std::string& line : lines) {
    const auto start = line.find(",2024-");
    periods.emplace_back(line.substr(start + 1, 19), line.substr(start + 21, 19));
  }
  std::sort(periods.begin(), periods.end());
  for (std::size_t i = 1; i < periods.size(); ++i) {
    EXPECT_LE(periods[i - 1].second, periods[i].first) << "records overlap at " << periods[i].first;
  }
  // The record whose line filled the log is there.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), record_line("firefox", "Inbox", 9999, 10000)), 1);
}

}  // namespace
}  // namespace zt::testing
