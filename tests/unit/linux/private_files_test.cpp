// The configuration folder and the files that hold keys, activity and the debug log are the
// user's alone, whatever umask the client was started with: made so when created, taken back
// when found open to others, and still so after a file is replaced by a rename.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture/activities_manager.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "core/private_files.h"
#include "support/environment_variables.h"
#include "support/test_environment.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// Makes a folder immutable while it lives: its rights then cannot change, as on a file system
// mounted read-only. False from `held()` where the file system or the user cannot do that.
class immutable_folder {
 public:
  explicit immutable_folder(const std::string& path) : file_(::open(path.c_str(), O_RDONLY | O_DIRECTORY)) {
    held_ = set(FS_IMMUTABLE_FL);
  }
  ~immutable_folder() {
    if (held_) set(0);
    if (file_ >= 0) ::close(file_);
  }
  bool held() const { return held_; }

 private:
  bool set(int flag) {
    int flags = 0;
    if (file_ < 0 || ::ioctl(file_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    flags = (flags & ~FS_IMMUTABLE_FL) | flag;
    return ::ioctl(file_, FS_IOC_SETFLAGS, &flags) == 0;
  }

  int file_;
  bool held_ = false;
};

class PrivateFiles : public ::testing::Test {
 protected:
  // Everything below a data folder that does not exist yet, under a umask that hides nothing.
  void SetUp() override {
    data_home_ = testing::make_scratch_folder("private_files") + "/data home";
    testing::set_environment_variable("XDG_DATA_HOME", data_home_);
    previous_umask_ = ::umask(0);
  }
  void TearDown() override {
    ::umask(previous_umask_);
    testing::unset_environment_variable("XDG_DATA_HOME");
    // The next line reopens the log in the process's own folder.
    reset_debug_log();
  }

  // What a running client writes: its debug log, its settings (twice: the second save
  // replaces the file by a rename) and an activity file, with its backup folder.
  std::vector<std::string> write_the_clients_files() {
    write_debug_log("a line", log_level::errors);
    config settings(settings_file_path(), "");
    settings.save();
    settings.save();
    activities_manager activities(settings);
    activities.log("1,2,3");
    EXPECT_TRUE(activities.write_current_log_to_disk());
    activities_backup_directory();
    std::vector<std::string> files{debug_log_path(), settings_file_path()};
    for (const auto& entry : fs::directory_iterator(activities_directory())) files.push_back(entry.path().string());
    EXPECT_GT(files.size(), 2u) << "no activity file";
    return files;
  }

  void expect_private(const std::vector<std::string>& files) {
    for (const std::string& folder : {data_home_, configuration_directory(), log_directory(), activities_directory(),
                                      activities_backup_directory()}) {
      EXPECT_EQ(mode_of(folder), 0700u) << folder;
    }
    for (const std::string& file : files) EXPECT_EQ(mode_of(file), 0600u) << file;
  }

  std::string data_home_;
  mode_t previous_umask_ = 0;
};

TEST_F(PrivateFiles, AreCreatedForTheUserAlone) { expect_private(write_the_clients_files()); }

TEST_F(PrivateFiles, FilesFoundOpenToOthersAreTakenBackWhenWrittenAgain) {
  write_the_clients_files();
  const std::vector<std::string> rewritten{debug_log_path(), settings_file_path()};
  const auto read_write_for_all = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  for (const std::string& file : rewritten) fs::permissions(file, read_write_for_all);
  reset_debug_log();  // the log starts afresh
  config settings(settings_file_path(), "");
  settings.save();
  for (const std::string& file : rewritten) EXPECT_EQ(mode_of(file), 0600u) << file;
}

// A read-only activities folder must not stop the pusher from finding the files in it.
TEST_F(PrivateFiles, AFolderWhoseRightsCannotChangeIsUsedWhenItIsTheUsersAlone) {
  const std::string folder = activities_directory();
  for (const mode_t mode : {0700u, 0755u}) {
    SCOPED_TRACE(mode);
    fs::permissions(folder, static_cast<fs::perms>(mode));
    immutable_folder frozen(folder);
    if (!frozen.held()) GTEST_SKIP() << "this file system or user cannot make a folder immutable";
    std::error_code error;
    platform::create_private_directories(folder, error);
    // A folder open to others that cannot be taken back is still refused.
    EXPECT_EQ(static_cast<bool>(error), mode != 0700u) << error.message();
  }
}

}  // namespace
}  // namespace zt
