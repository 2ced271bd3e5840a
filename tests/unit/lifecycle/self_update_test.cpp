/*
 * Tests self_updater's installer path on a platform that the fixture sets up. get_update downloads
 * the channel's installer into the TMPDIR directory and starts it with a scope switch chosen from
 * the installation records, quiet flags and a quoted installer log path. The fixture records
 * alerts and downloads, and `while_downloading` runs inside the download callback, so a case can
 * throw there or call get_update again. The cases cover the scope switches, a per-machine copy
 * whose user cannot elevate, a failed download, an installer that fails to start, a request made
 * during an update, and recovery after an unexpected exception.
 */
#include "lifecycle/self_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/test_environment.h"
#include "ui/string_table.h"
#include "unit/lifecycle/fake_platform_updater.h"

namespace zt {
namespace {

using testing::debug_log_has;
using testing::recorded_app_path;
using testing::unreadable_record;

// Another spelling of the running program's directory, as an installation record may hold it.
constexpr const char* program_directory_alias = "C:\\Zentlow";

class SelfUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_debug_log();
    settings.debug_log_level = log_level::errors | log_level::service;
    // The installer is expected at this directory plus its file name, so "/var/zentlow-tmp/" gives
    // "/var/zentlow-tmp/ZentlowInstaller_X.exe"; TearDown unsets TMPDIR again.
    set_temporary_directory("/var/zentlow-tmp/");
    // The program's directory and the alias share one identity, so records naming either one match
    // the running copy; "D:\Other" has a different identity.
    platform.directories = {{program_directory(), {1, 1}}, {program_directory_alias, {1, 1}}, {"D:\\Other", {1, 2}}};
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  static void set_temporary_directory(const std::string& directory) { setenv("TMPDIR", directory.c_str(), 1); }

  // Where the installer writes its log: the configuration directory, in Windows separators.
  static std::string installer_log() {
    // The data folder path with its slashes turned into backslashes, e.g.
    // "/data/Zentlow.com/installer.log" becomes "\data\Zentlow.com\installer.log".
    std::string path = testing::data_folder() + "/Zentlow.com/installer.log";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

  config& settings = config::instance();
  testing::fake_platform_updater platform;
  std::vector<std::string> alerts;
  std::vector<std::pair<std::string, std::string>> downloads;  // path, target file
  // Does nothing by default, so the download succeeds.
  std::function<void()> while_downloading = [] {};
  // Settings and platform are declared above, so they are constructed before the updater that
  // takes them by reference.
  self_updater updater{settings, platform, [this](const std::string& text) { alerts.push_back(text); },
                       [this](const std::string& path, const std::string& target) {
                         downloads.emplace_back(path, target);
                         while_downloading();
                       }};
};

struct installer_case {
  const char* name;
  std::map<registry_place, install_record> records;
  bool can_elevate;
  update_channel channel;
  const char* temporary_directory;
  const char* download_path;
  const char* installer;  // the downloaded file
  // The expected command ends with "/LOG="; the test appends the quoted installer log path to it.
  const char* command_line_before_log;  // the command line up to the installer log's path
  bool scope_left_to_installer;
};

void PrintTo(const installer_case& c, std::ostream* out) { *out << c.name; }

class InstallerRun : public SelfUpdate, public ::testing::WithParamInterface<installer_case> {};

TEST_P(InstallerRun, DownloadsTheChannelsInstallerAndStartsItForTheCopysScope) {
  const installer_case& c = GetParam();
  platform.records = c.records;
  platform.can_elevate = c.can_elevate;
  set_temporary_directory(c.temporary_directory);

  updater.get_update(c.channel);

  EXPECT_EQ(downloads, (std::vector<std::pair<std::string, std::string>>{{c.download_path, c.installer}}));
  // Exactly one process is started, and its command line ends with the quoted log path.
  EXPECT_EQ(platform.started,
            std::vector<std::string>{c.command_line_before_log + ("\"" + installer_log() + "\"")});
  EXPECT_TRUE(debug_log_has("2:[windows_system:get_update] Downloading latest installer to perform updates."));
  EXPECT_TRUE(debug_log_has("2:[windows_system:get_update] Auto update installer downloaded and installer running."));
  // The note about leaving the scope to the installer appears only when no scope switch is chosen.
  EXPECT_EQ(debug_log_has("256:[system:get_update] install scope could not be determined; leaving it to the installer"),
            c.scope_left_to_installer);
  EXPECT_TRUE(alerts.empty());
}

// per_machine_beta matches the alias with a trailing backslash and, since elevation is possible,
// gives /ALLUSERS and the beta installer. undetermined_without_switch passes no scope switch at
// all. In the last case the quote is dropped from TMPDIR, so "/var/zent"low-tmp/" gives
// "/var/zentlow-tmp/".
INSTANTIATE_TEST_SUITE_P(
    Scopes, InstallerRun,
    ::testing::Values(
        installer_case{"no_record_is_per_user", {}, false, update_channel::release, "/var/zentlow-tmp/",
                       "/installers/ZentlowInstaller_X.exe",
                       "/var/zentlow-tmp/ZentlowInstaller_X.exe",
                       "\"/var/zentlow-tmp/ZentlowInstaller_X.exe\" /CURRENTUSER /SUPPRESSMSGBOXES /VERYSILENT "
                       "/NORESTART /LOG=",
                       false},
        installer_case{"per_machine_beta",
                       {{registry_place::machine_64bit_view, recorded_app_path("C:\\Zentlow\\")}},
                       true, update_channel::beta, "/var/zentlow-tmp/", "/installers/ZentlowInstallerBeta.exe",
                       "/var/zentlow-tmp/ZentlowInstallerBeta.exe",
                       "\"/var/zentlow-tmp/ZentlowInstallerBeta.exe\" /ALLUSERS /SUPPRESSMSGBOXES /VERYSILENT "
                       "/NORESTART /LOG=",
                       false},
        installer_case{"undetermined_without_switch",
                       {{registry_place::machine_32bit_view, unreadable_record()},
                        {registry_place::current_user, recorded_app_path("D:\\Other")}},
                       false, update_channel::release, "/var/zentlow-tmp/", "/installers/ZentlowInstaller_X.exe",
                       "/var/zentlow-tmp/ZentlowInstaller_X.exe",
                       "\"/var/zentlow-tmp/ZentlowInstaller_X.exe\" /SUPPRESSMSGBOXES /VERYSILENT /NORESTART /LOG=",
                       true},
        installer_case{"quote_dropped_from_temporary_directory", {}, true, update_channel::release,
                       "/var/zent\"low-tmp/", "/installers/ZentlowInstaller_X.exe",
                       "/var/zentlow-tmp/ZentlowInstaller_X.exe",
                       "\"/var/zentlow-tmp/ZentlowInstaller_X.exe\" /CURRENTUSER /SUPPRESSMSGBOXES /VERYSILENT "
                       "/NORESTART /LOG=",
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// Three requests give one alert and no download or start, so the alert is shown once per run and
// not once per request.
TEST_F(SelfUpdate, PerMachineCopyWithoutElevationAlertsOncePerRunAndDownloadsNothing) {
  platform.records[registry_place::machine_32bit_view] = recorded_app_path(program_directory_alias);
  platform.can_elevate = false;

  for (int request = 0; request < 3; ++request) updater.get_update(update_channel::release);

  EXPECT_EQ(alerts, std::vector<std::string>{status_text("alert_message_update_needs_admin")});
  EXPECT_TRUE(downloads.empty());
  EXPECT_TRUE(platform.started.empty());
  EXPECT_TRUE(debug_log_has(
      "2:[windows_system:get_update] Per-machine install and the current user cannot elevate; not launching the "
      "installer."));
}

// A network error thrown during the download is caught and logged, and no installer is started.
TEST_F(SelfUpdate, FailedDownloadStartsNothing) {
  while_downloading = [] { throw ZIRudo::Network::UnexpectedHTTPCode(404, "not found"); };
  updater.get_update(update_channel::release);
  EXPECT_TRUE(platform.started.empty());
  EXPECT_TRUE(debug_log_has("2:[windows_system:get_update]    failed to download installer. "));
}

TEST_F(SelfUpdate, InstallerThatCannotStartIsLoggedWithTheSystemError) {
  // The start is attempted once and fails; the log must carry the error code returned here.
  platform.start_answer = {false, 740};
  updater.get_update(update_channel::release);
  EXPECT_EQ(platform.started.size(), 1u);
  EXPECT_TRUE(debug_log_has("2:[windows_system:get_update] Error starting updater: 740"));
  EXPECT_FALSE(testing::debug_log_mentions("installer running"));
}

TEST_F(SelfUpdate, RequestDuringAnUpdateIsLeftOut) {
  // The nested request arrives while the first one is still downloading; it is dropped, leaving
  // one download and one start.
  while_downloading = [this] { updater.get_update(update_channel::beta); };
  updater.get_update(update_channel::release);
  EXPECT_EQ(downloads.size(), 1u);
  EXPECT_EQ(platform.started.size(), 1u);
  EXPECT_TRUE(debug_log_has("2:[system:get_update] an update is already running; this request is left out"));
}

// The runtime_error escapes get_update before any start, yet the next request still downloads and
// starts: 2 downloads and 1 start, so the running-update state is cleared even when an exception
// ends the update.
TEST_F(SelfUpdate, UpdateEndedByAnUnexpectedErrorDoesNotBlockTheNext) {
  while_downloading = [] { throw std::runtime_error("disk full"); };
  EXPECT_THROW(updater.get_update(update_channel::release), std::runtime_error);
  while_downloading = [] {};
  updater.get_update(update_channel::release);
  EXPECT_EQ(downloads.size(), 2u);
  EXPECT_EQ(platform.started.size(), 1u);
}

}  // namespace
}  // namespace zt
