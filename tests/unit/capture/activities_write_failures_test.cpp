// Writes of activity files that fail, or would fail without care: nothing is lost, the reason
// is told once per streak, and the status shows it until writing works again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "capture/activities_manager.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/used_up_descriptors.h"
#include "unit/capture/activity_files.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::activity_file_text;
using testing::activity_files;
using testing::blocked_activities_folder;
using testing::numbered_line;
using testing::single_file_text;

class ActivityWriteFailures : public ActivitiesManager {
 protected:
  void SetUp() override {
    ActivitiesManager::SetUp();
    status_before_test_ = config::instance().status.get();
    config::instance().set_status("before", 0);
  }
  void TearDown() override {
    config::instance().status = status_before_test_;
    ActivitiesManager::TearDown();
  }

 private:
  status_message status_before_test_;
};

// Makes writing an activity file fail while it exists.
class breakage {
 public:
  virtual ~breakage() = default;
};

class activities_folder_is_a_file final : public breakage {
  blocked_activities_folder blocked_;
};

// Files may not grow past 1 MiB; with the signal that would end the process ignored, a longer
// write fails as a full disk would, after the file was created.
class file_size_limit final : public breakage {
 public:
  file_size_limit() : previous_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~file_size_limit() override {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  void (*previous_handler_)(int);
  rlimit saved_{};
};

// Lines of random text that compress to well over 1 MiB.
std::vector<std::string> incompressible_lines() {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> digit(0, 15);
  std::vector<std::string> lines;
  for (int i = 0; i < 4000; ++i) {
    std::string title;
    for (int j = 0; j < 1000; ++j) title += "0123456789abcdef"[digit(generator)];
    lines.push_back("app,1.0,," + title + ",,2024-01-31 14:25:01,2024-01-31 14:27:30,,,,,\r\n");
  }
  return lines;
}

std::string stderr_of(const std::function<void()>& action) {
  ::testing::internal::CaptureStderr();
  action();
  return ::testing::internal::GetCapturedStderr();
}

TEST_F(ActivityWriteFailures, AreToldWithPathAndReasonOnceAStreakAndLoseNoLine) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<breakage>()> make;
    std::string path;    // what the report names first
    std::string reason;  // the system's error text
  } cases[] = {
      {"the activities folder is a plain file", [] { return std::make_unique<activities_folder_is_a_file>(); },
       configuration_directory() + "/activities", "Not a directory"},
      {"the file cannot grow to its size", [] { return std::make_unique<file_size_limit>(); },
       activities_directory() + "/", "File too large"},
  };
  const std::vector<std::string> lines = incompressible_lines();
  const std::string late_line = numbered_line("late", 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_debug_log();
    std::string expected;
    for (const std::string& line : lines) {
      manager.log(line);
      expected += line;
    }
    std::string first_report;
    std::string second_report;
    {
      const std::unique_ptr<breakage> broken = c.make();
      first_report = stderr_of([&] { EXPECT_FALSE(manager.write_current_log_to_disk()); });
      manager.log(late_line);
      expected += late_line;
      second_report = stderr_of([&] { EXPECT_FALSE(manager.write_current_log_to_disk()); });
    }
    EXPECT_THAT(first_report,
                AllOf(StartsWith("zentlow: Could not write an activity file: " + c.path),
                      HasSubstr(": " + c.reason + "; 4000 lines stay in memory until a write succeeds\n")));
    EXPECT_EQ(second_report, "");
    const std::string logged = "2:[logger:write_current_log_to_disk] Could not write an activity file: " + c.path;
    for (const char* kept : {"; 4000 lines", "; 4001 lines"}) {
      const std::vector<std::string> entries = testing::debug_log_entries();
      EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        return entry.rfind(logged, 0) == 0 && entry.find(": " + c.reason + kept) != std::string::npos;
      })) << kept;
    }
    const status_message failing = config::instance().status.get();
    EXPECT_THAT(failing.text, HasSubstr(": " + c.reason));
    EXPECT_EQ(failing.is_error, 1);
    EXPECT_TRUE(activity_files().empty()) << "a partly written file was left";
    EXPECT_EQ(manager.pending_lines(), lines.size() + 1);

    EXPECT_EQ(stderr_of([&] { EXPECT_TRUE(manager.write_current_log_to_disk()); }),
              "zentlow: Activity files can be written again\n");
    EXPECT_EQ(single_file_text(), expected);
    const status_message recovered = config::instance().status.get();
    EXPECT_EQ(recovered.text, "before");
    EXPECT_EQ(recovered.is_error, 0);
    for (const std::string& file : activity_files()) fs::remove(file);
  }
}

TEST_F(ActivityWriteFailures, AStatusSetMeanwhileStaysWhenWritingWorksAgain) {
  manager.log(numbered_line("code", 0));
  {
    blocked_activities_folder blocked;
    EXPECT_FALSE(manager.write_current_log_to_disk());
  }
  config::instance().set_status("Successfully sent data at 10:42 AM", 0);
  EXPECT_TRUE(manager.write_current_log_to_disk());
  EXPECT_EQ(config::instance().status.get().text, "Successfully sent data at 10:42 AM");
}

TEST_F(ActivityWriteFailures, PastTheLimitTheOldestLinesAreDroppedAndNamed) {
  const std::size_t logged = activities_manager::kept_lines_limit + activities_manager::full_log_lines;
  {
    blocked_activities_folder blocked;
    for (std::size_t i = 0; i < logged; ++i) manager.log(numbered_line("code", static_cast<int>(i)));
  }
  EXPECT_EQ(manager.pending_lines(), activities_manager::kept_lines_limit);
  const auto without_line_end = [](std::string line) { return line.substr(0, line.size() - 2); };
  EXPECT_TRUE(testing::debug_log_has("2:[logger:write_current_log_to_disk] Dropped the oldest 10000 activity lines, "
                                     "which could not be written, from \"" +
                                     without_line_end(numbered_line("code", 0)) + "\" to \"" +
                                     without_line_end(numbered_line("code", 9999)) + "\""));

  EXPECT_TRUE(manager.write_current_log_to_disk());
  std::string expected;
  for (std::size_t i = activities_manager::full_log_lines; i < logged; ++i) {
    expected += numbered_line("code", static_cast<int>(i));
  }
  EXPECT_EQ(single_file_text(), expected);
}

// At shutdown the extension server's idle connections may hold every descriptor there is.
TEST_F(ActivityWriteFailures, TheLogIsWrittenWhenTheProcessHasNoDescriptorLeft) {
  {
    testing::used_up_descriptors used_up;
    ASSERT_EQ(used_up.last_error(), EMFILE);
    // The second write shows that the reserve is taken again after the first.
    for (const char* word : {"first", "second"}) {
      manager.log(numbered_line(word, 0));
      EXPECT_TRUE(manager.write_current_log_to_disk()) << word;
    }
  }
  std::vector<std::string> texts;
  for (const std::string& file : activity_files()) texts.push_back(activity_file_text(file));
  EXPECT_THAT(texts, ::testing::UnorderedElementsAre(numbered_line("first", 0), numbered_line("second", 0)));
}

}  // namespace
}  // namespace zt
