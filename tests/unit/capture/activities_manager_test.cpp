#include "capture/activities_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <iterator>
#include <vector>

#include "capture/activity_file_name.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"
#include "support/test_environment.h"
#include "unit/capture/activity_files.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

const std::regex uuid_pattern("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

using testing::activity_file_text;
using testing::activity_files;
using testing::blocked_activities_folder;
using testing::numbered_line;
using testing::single_file_text;

TEST_F(ActivitiesManager, FlushingAnEmptyLogWritesNoFile) {
  manager.write_current_log_to_disk();
  EXPECT_TRUE(activity_files().empty());
  EXPECT_TRUE(testing::debug_log_has(
      "256:[logger:write_current_log_to_disk] Current activity log size is 0. No logs to write."));
}

TEST_F(ActivitiesManager, FilesAreCompressedWhenThatPaysAndNamedByUuid) {
  std::string many_lines;
  for (int i = 0; i < 200; ++i) many_lines += numbered_line("chrome", i);
  std::string with_zero_byte = many_lines;
  with_zero_byte[many_lines.size() / 2] = '\0';
  const struct {
    const char* name;
    std::string text;
    const char* extension;
  } cases[] = {
      {"a few bytes, shorter than the gzip wrapper", "a,b\r\n", ".ztc"},
      {"many lines", many_lines, ".ztg"},
      // The compressor would stop at the zero byte and lose the rest.
      {"zero byte", with_zero_byte, ".ztc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_debug_log();
    const std::string path = manager.write_csv_string_to_zt_activities_file(c.text);
    const fs::path written(path);
    EXPECT_EQ(written.parent_path().string(), activities_directory());
    EXPECT_EQ(written.extension().string(), c.extension);
    EXPECT_TRUE(std::regex_match(written.stem().string(), uuid_pattern)) << path;
    EXPECT_EQ(activity_file_text(path), c.text);
    EXPECT_THAT(testing::debug_log_entries(),
                ::testing::IsSupersetOf({
                    "256:[logger::write_csv_string_to_zt_activities_file] Generated UUID: " + written.stem().string(),
                    "256:[logger::write_csv_string_to_zt_activities_file] Activity Filename: " +
                        written.filename().string(),
                    "256:[logger::write_csv_string_to_zt_activities_file] Activity Path: " + path,
                }));
    fs::remove(path);
  }
}

TEST_F(ActivitiesManager, FlushWritesTheLinesInOrderAndEmptiesTheLog) {
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    manager.log(numbered_line("code", i));
    expected += numbered_line("code", i);
  }
  manager.write_current_log_to_disk();
  EXPECT_EQ(manager.pending_lines(), 0u);
  EXPECT_EQ(single_file_text(), expected);
}

TEST_F(ActivitiesManager, TheTenThousandthLineWritesTheLogWithoutAFlush) {
  std::string expected;
  for (std::size_t i = 0; i + 1 < activities_manager::full_log_lines; ++i) {
    manager.log(numbered_line("code", static_cast<int>(i)));
    expected += numbered_line("code", static_cast<int>(i));
  }
  EXPECT_TRUE(activity_files().empty());
  EXPECT_EQ(manager.pending_lines(), activities_manager::full_log_lines - 1);

  manager.log(numbered_line("last", 0));
  expected += numbered_line("last", 0);
  EXPECT_EQ(manager.pending_lines(), 0u);
  EXPECT_TRUE(testing::debug_log_has(
      "256:[logger:log] calling write_currenT_log_to_disk because current_log is full."));
  EXPECT_EQ(single_file_text(), expected);
}

TEST_F(ActivitiesManager, LinesOfAFailedWriteGoBackBeforeNewerOnes) {
  std::string expected;
  {
    blocked_activities_folder blocked;
    for (int i = 0; i < 3; ++i) {
      manager.log(numbered_line("before", i));
      expected += numbered_line("before", i);
    }
    EXPECT_FALSE(manager.write_current_log_to_disk());
    EXPECT_EQ(manager.pending_lines(), 3u);
    for (int i = 0; i < 2; ++i) {
      manager.log(numbered_line("after", i));
      expected += numbered_line("after", i);
    }
    EXPECT_FALSE(manager.write_current_log_to_disk());
  }
  EXPECT_TRUE(manager.write_current_log_to_disk());
  EXPECT_EQ(manager.pending_lines(), 0u);
  EXPECT_EQ(single_file_text(), expected);
}

TEST_F(ActivitiesManager, AFullLogThatCannotBeWrittenKeepsEveryLineAndRetriesPerBatch) {
  const auto log_lines = [&](const char* word, std::size_t count, std::string& expected) {
    for (std::size_t i = 0; i < count; ++i) {
      manager.log(numbered_line(word, static_cast<int>(i)));
      expected += numbered_line(word, static_cast<int>(i));
    }
  };
  const auto failed_writes = [] {
    const std::vector<std::string> entries = testing::debug_log_entries();
    return std::count_if(entries.begin(), entries.end(), [](const std::string& entry) {
      return entry.rfind("2:[logger:write_current_log_to_disk] Could not write an activity file: ", 0) == 0;
    });
  };
  std::string expected;
  {
    blocked_activities_folder blocked;
    log_lines("code", activities_manager::full_log_lines - 1, expected);
    manager.log(numbered_line("full", 0));  // the scanner's call: a failed write must not fail the scan
    expected += numbered_line("full", 0);
    EXPECT_EQ(failed_writes(), 1);
    EXPECT_EQ(manager.pending_lines(), activities_manager::full_log_lines);
    // The next records are kept without a retry each: one comes only after another full batch.
    log_lines("kept", activities_manager::full_log_lines - 1, expected);
    EXPECT_EQ(failed_writes(), 1);
    manager.log(numbered_line("batch", 0));
    expected += numbered_line("batch", 0);
    EXPECT_EQ(failed_writes(), 2);
  }
  EXPECT_TRUE(manager.write_current_log_to_disk());  // the pusher's next pass
  EXPECT_EQ(manager.pending_lines(), 0u);
  EXPECT_EQ(single_file_text(), expected);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ActivitiesManager, ConcurrentAppendsAndFlushesLoseAndRepeatNothing) {
  constexpr int writers = 4;
  constexpr int lines_per_writer = 3000;  // together past a full log, so appends flush too
  std::atomic<int> writers_running{writers};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([&, w] {
      for (int i = 0; i < lines_per_writer; ++i) manager.log(numbered_line("writer" + std::to_string(w), i));
      --writers_running;
    });
  }
  threads.emplace_back([&] {
    while (writers_running > 0) manager.write_current_log_to_disk();
  });
  for (std::thread& thread : threads) thread.join();
  manager.write_current_log_to_disk();

  // Within each file every writer's lines keep their order; across files nothing repeats.
  std::multiset<std::string> written;
  for (const std::string& path : activity_files()) {
    std::map<std::string, int> last_window;
    for (const std::string& line : lines_of(activity_file_text(path))) {
      written.insert(line);
      const std::string source = line.substr(0, line.find(','));
      const int window = std::stoi(line.substr(line.find("Window ") + 7));
      const auto previous = last_window.find(source);
      if (previous != last_window.end()) {
        EXPECT_LT(previous->second, window) << path << ": " << line;
      }
      last_window[source] = window;
    }
  }
  std::multiset<std::string> expected;
  for (int w = 0; w < writers; ++w) {
    for (int i = 0; i < lines_per_writer; ++i) {
      std::string line = numbered_line("writer" + std::to_string(w), i);
      line.pop_back();  // getline took the line feed
      expected.insert(line);
    }
  }
  EXPECT_EQ(written, expected);
}

// Backup times are set on the file clock, relative to `reference`, where the manual clock stands.
class ActivitiesBackups : public ActivitiesManager {
 protected:
  ActivitiesBackups()
      : reference(std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now())),
        manual(file_time_to_time_point(reference)),
        use_clock(manual) {}

  std::string backup(const std::string& name, fs::file_time_type::duration age) {
    const std::string path = activities_backup_directory() + "/" + name;
    testing::write_file(path, "data");
    fs::last_write_time(path, reference - age);
    return path;
  }

  static std::string deletion_line(const std::string& path) {
    return "256:[logger::prune_backups]" + path + "  is older than 7 days, deleting";
  }

  const fs::file_time_type reference;
  testing::manual_clock manual;
  testing::scoped_clock use_clock;
};

constexpr std::chrono::hours week{24 * 7};
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST_F(ActivitiesBackups, OnlyActivityFilesOlderThanSevenDaysAreDeleted) {
  const struct {
    const char* name;
    fs::file_time_type::duration age;
    bool deleted;
  } cases[] = {
      {"a.ztg", week + seconds(1), true},
      {"b.ztc", week + seconds(1), true},
      {"c.ztg", week + std::chrono::hours(1), true},
      {"d.ztg", week + milliseconds(500), false},
      {"e.ztc", week + milliseconds(999), false},
      {"f.ztc", week, false},
      {"g.ztg", seconds(0), false},
      {"h.txt", 30 * week, false},
      {"i.ZTG", 30 * week, false},
      {"j.ztg.bak", 30 * week, false},
      {"ztg", 30 * week, false},
  };
  // Windows' C runtime dates files in whole seconds: a case it cannot date as asked proves nothing.
  std::vector<bool> dated_as_asked;
  for (const auto& c : cases) {
    dated_as_asked.push_back(fs::last_write_time(backup(c.name, c.age)) == reference - c.age);
  }
  const std::string folder = activities_backup_directory() + "/old.ztg";
  fs::create_directory(folder);
  // Windows' C runtime cannot date a folder back; there it is a young folder of that name.
  std::error_code undated;
  fs::last_write_time(folder, reference - 30 * week, undated);

  manager.prune_backups();

  EXPECT_TRUE(testing::debug_log_has("256:[logger::prune_backups]"));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    if (!dated_as_asked[i]) continue;
    const std::string path = activities_backup_directory() + "/" + c.name;
    EXPECT_EQ(fs::exists(path), !c.deleted) << c.name;
    EXPECT_EQ(testing::debug_log_has(deletion_line(path)), c.deleted) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(ActivitiesBackups, PrunesAtMostOnceAnHour) {
  manager.prune_backups();  // the first prune of a run is never held back
  const std::string path = backup("late.ztg", week + seconds(1));

  manual.advance(zt::seconds(3600) - 1);
  reset_debug_log();
  manager.prune_backups();
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(testing::debug_log_entries(),
            (std::vector<std::string>{
                "256:[logger::prune_backups]",
                "128:[logger::prune_backups] It has been less than 1 hours since last prune, waiting.",
            }));

  manual.advance(1);
  manager.prune_backups();
  EXPECT_FALSE(fs::exists(path));
}

TEST(file_time_to_time_point, agrees_with_the_system_clock) {
  const time_point file_now = file_time_to_time_point(fs::file_time_type::clock::now());
  EXPECT_LT(std::abs(file_now - system_clock().system_now()), zt::seconds(1));
}

TEST(activity_file_name, uuid_takes_each_values_low_byte_first_and_marks_version_and_variant) {
  const struct {
    std::array<std::uint32_t, 4> values;
    const char* uuid;
  } cases[] = {
      {{0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c}, "00010203-0405-4607-8809-0a0b0c0d0e0f"},
      {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff}, "ffffffff-ffff-4fff-bfff-ffffffffffff"},
      {{0, 0, 0, 0}, "00000000-0000-4000-8000-000000000000"},
      {{0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321}, "78563412-f0de-4c9a-a9cb-ed0f21436587"},
  };
  for (const auto& c : cases) EXPECT_EQ(uuid_v4_from_values(c.values), c.uuid);
}

TEST(activity_file_name, random_uuids_are_version_4_and_do_not_repeat) {
  std::set<std::string> uuids;
  for (int i = 0; i < 100; ++i) {
    const std::string uuid = random_uuid_v4();
    EXPECT_TRUE(std::regex_match(uuid, uuid_pattern)) << uuid;
    uuids.insert(uuid);
  }
  EXPECT_EQ(uuids.size(), 100u);
}

}  // namespace
}  // namespace zt
