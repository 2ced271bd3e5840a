#include "linux/linux_process_executable.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/eventually.h"
#include "support/test_environment.h"
#include "unit/linux/child_process.h"

namespace zt::testing {
namespace {

TEST(ProcessExecutable, IsTheRunningFileWithItsName) {
  const std::filesystem::path own = std::filesystem::canonical("/proc/self/exe");
  const process_executable executable = executable_of_process(getpid());
  EXPECT_EQ(executable.path, own.string());
  EXPECT_EQ(executable.name, own.filename().string());
}

TEST(ProcessExecutable, OfADeletedFileHasNoPathButTheCommandName) {
  const std::string copy = make_scratch_folder("deleted-executable") + "/zt-short-lived";
  std::filesystem::copy_file("/bin/sleep", copy);
  child_process running({copy, "30"});
  // The copy runs once /proc names it as its executable.
  ASSERT_TRUE(eventually([&] { return executable_of_process(running.pid()).path == copy; }));
  std::filesystem::remove(copy);

  const process_executable executable = executable_of_process(running.pid());
  EXPECT_EQ(executable.path, "");
  EXPECT_EQ(executable.name, "zt-short-lived");
}

TEST(ProcessExecutable, OfAProcessThatEndedIsUnknown) {
  child_process ended({"true"});
  const pid_t pid = ended.pid();
  ASSERT_TRUE(WIFEXITED(ended.wait()));
  const process_executable executable = executable_of_process(pid);
  EXPECT_EQ(executable.path, "");
  EXPECT_EQ(executable.name, "");
}

}  // namespace
}  // namespace zt::testing
