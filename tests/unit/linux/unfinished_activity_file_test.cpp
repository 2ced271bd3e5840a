// A client killed while it writes an activity file must leave nothing that the pusher sends:
// the service refuses a cut file, and the client would offer it again at every push for ever.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "capture/activities_manager.h"
#include "core/paths.h"

namespace zt {
namespace {

// Dies the way a kill in the middle of the write would: past a few bytes, the file-size limit
// ends the process with SIGXFSZ.
void write_until_killed(activities_manager& activities) {
  const rlimit few_bytes{16, 16};
  ::setrlimit(RLIMIT_FSIZE, &few_bytes);
  activities.write_csv_string_to_zt_activities_file(std::string(4000, 'x') + "\r\n");
}

TEST(UnfinishedActivityFile, IsNeverAnActivityFileAndGoesAtTheNextStart) {
  // The test process runs more than one thread: the child starts afresh instead of forking.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  activities_manager activities;
  EXPECT_EXIT(write_until_killed(activities), ::testing::KilledBySignal(SIGXFSZ), "");

  for (const auto& entry : std::filesystem::directory_iterator(activities_directory())) {
    const auto extension = entry.path().extension();
    EXPECT_TRUE(extension != ".ztg" && extension != ".ztc") << entry.path() << " would be uploaded";
  }
  activities_manager next_start;
  EXPECT_TRUE(std::filesystem::is_empty(activities_directory()));
}

}  // namespace
}  // namespace zt
