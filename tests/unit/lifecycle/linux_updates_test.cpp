// On Linux the service's Windows installer is never fetched or started: updates come from the
// system's packages and the user is sent to the service's download page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/debug_log.h"
#include "core/known_folders.h"
#include "lifecycle/platform_updater.h"
#include "lifecycle/process_update.h"
#include "lifecycle/self_update.h"
#include "simulated/simulated_desktop.h"
#include "support/log_entries.h"
#include "support/test_environment.h"

namespace zt {
namespace {

using ::testing::ElementsAre;

// Uses the real platform updater from create_platform_updater, and a simulated desktop that
// records the URLs it is asked to open.
class LinuxUpdates : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_debug_log();
    // Opened links go to the simulated desktop; TearDown removes it so later tests do not record
    // into it.
    set_current_desktop(desktop);
    settings.url = "www.zentlow.test";
  }
  void TearDown() override { set_current_desktop(nullptr); }

  std::shared_ptr<simulated_desktop> desktop = std::make_shared<simulated_desktop>();
  config& settings = config::instance();
  std::unique_ptr<platform_updater> platform = platform::create_platform_updater();
};

TEST_F(LinuxUpdates, OpenTheDownloadPageOnceAndFetchNothing) {
  int downloads = 0;
  // The first callback ignores alert text; the second only counts calls, and it must never be
  // called.
  self_updater updater(settings, *platform, [](const std::string&) {},
                       [&downloads](const std::string&, const std::string&) { ++downloads; });
  // Two requests on different channels together open the download page only once.
  updater.get_update(update_channel::release);
  updater.get_update(update_channel::beta);

  EXPECT_EQ(downloads, 0);
  EXPECT_THAT(desktop->opened_urls(), ElementsAre("https://www.zentlow.test/download"));
  EXPECT_TRUE(testing::debug_log_has(
      "2:[system:get_update] Updates for this system come from its package manager; see the download page."));
  EXPECT_FALSE(testing::debug_log_mentions("Downloading latest installer"));
}

// true selects beta and false selects release; across both calls the download page is opened only
// once.
TEST_F(LinuxUpdates, ServiceMessagesSelectTheChannel) {
  update_client(true);
  EXPECT_EQ(selected_update_channel(), update_channel::beta);
  update_client(false);
  EXPECT_EQ(selected_update_channel(), update_channel::release);
  EXPECT_THAT(desktop->opened_urls(), ElementsAre("https://www.zentlow.test/download"));
}

// With no installation record, the running copy counts as per-user.
TEST_F(LinuxUpdates, NoInstallationRecordMakesTheCopyPerUser) {
  EXPECT_EQ(install_scope(*platform, *platform, platform::running_program_path()), installation_scope::per_user);
}

TEST_F(LinuxUpdates, InstallerCommandLinesAreNotRun) {
  const std::string marker = testing::make_scratch_folder("launch") + "/started";
  // The command would create the marker file; start_process must report no start with a nonzero
  // error, and the file must not appear.
  const process_start result = platform->start_process("touch " + marker);
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.error, 0u);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LinuxUpdates, DirectoryIdentityFollowsTheDirectoryNotItsSpelling) {
  const std::string folder = testing::make_scratch_folder("identity");
  const std::string other = testing::make_scratch_folder("elsewhere");
  // A link in another folder that points at `folder`, giving a second spelling of the same
  // directory.
  std::filesystem::create_directory_symlink(folder, other + "/link");

  const auto identity = platform->identity_of(folder);
  ASSERT_TRUE(identity);
  // The identity is the same through the link with a trailing slash and through "..", differs for
  // another folder, and is empty for a path that does not exist.
  EXPECT_EQ(platform->identity_of(other + "/link/"), identity);
  EXPECT_EQ(platform->identity_of(folder + "/../identity"), identity);
  EXPECT_FALSE(platform->identity_of(other) == identity);
  EXPECT_FALSE(platform->identity_of(folder + "/missing"));
}

}  // namespace
}  // namespace zt
