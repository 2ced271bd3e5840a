#include "lifecycle/single_instance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "lifecycle/uri_handoff.h"
#include "support/test_environment.h"

namespace zt {
namespace {

struct launch_environment_case {
  const char* name;
  // Changes the environment of the second launch; the data folder it ends up with is the
  // running instance's one unless `same_folder` is false.
  std::function<void()> prepare;
  bool same_folder;
};

// A second launch with the running instance's data folder meets its lock and its URI slot,
// whatever else differs in its environment.
TEST(SingleInstance, TheLockAndTheSlotFollowTheDataFolder) {
  const std::string data = testing::data_folder();
  const std::string elsewhere = testing::make_scratch_folder("elsewhere");
  const std::string link = elsewhere + "/link-to-data";
  std::filesystem::create_directory_symlink(data, link);
  const launch_environment_case cases[] = {
      {"another runtime folder", [&] { setenv("XDG_RUNTIME_DIR", elsewhere.c_str(), 1); }, true},
      {"no runtime folder", [] { unsetenv("XDG_RUNTIME_DIR"); }, true},
      {"the data folder through a symbolic link", [&] { setenv("XDG_DATA_HOME", link.c_str(), 1); }, true},
      {"the data folder through ..", [&] { setenv("XDG_DATA_HOME", (elsewhere + "/../..").c_str(), 1); }, true},
      {"another data folder", [&] { setenv("XDG_DATA_HOME", elsewhere.c_str(), 1); }, false},
  };
  ASSERT_EQ(std::filesystem::canonical(elsewhere + "/../.."), std::filesystem::canonical(data));
  for (const launch_environment_case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", data.c_str(), 1);
    std::unique_ptr<instance_lock> running = make_instance_lock();
    ASSERT_TRUE(running->try_acquire());
    std::unique_ptr<uri_slot> running_slot = make_uri_slot(instance_scope());
    ASSERT_TRUE(running_slot->create());

    c.prepare();
    EXPECT_EQ(make_instance_lock()->try_acquire(), !c.same_folder);
    EXPECT_EQ(make_uri_slot(instance_scope())->open(), c.same_folder);
  }
  setenv("XDG_DATA_HOME", data.c_str(), 1);
}

TEST(SingleInstance, LockFileInTheDataFolderIsPrivateToTheUser) {
  std::unique_ptr<instance_lock> lock = make_instance_lock();
  ASSERT_TRUE(lock->try_acquire());
  int lock_files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing::data_folder() + "/Zentlow.com")) {
    if (entry.path().extension() != ".lock") continue;
    ++lock_files;
    using std::filesystem::perms;
    EXPECT_EQ(entry.status().permissions() & perms::all, perms::owner_read | perms::owner_write) << entry.path();
  }
  EXPECT_EQ(lock_files, 1);
}

}  // namespace
}  // namespace zt
