/*
 * Tests the Windows updater against throwaway registry keys, files and processes. The install
 * record tests write the Inno Setup App Path value in each of three places, then check where it is
 * read and how odd values are judged. install_scope then maps a record naming this program's
 * folder to a scope. The identity tests compare different spellings of paths in a temporary
 * folder, and the last tests start processes and decide whether elevation is possible.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/known_folders.h"
#include "lifecycle/install_scope.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "unit/windows/scratch_registry_key.h"
#include "windows/user_elevation_windows.h"
#include "windows/wide_text.h"
#include "windows/windows_registry.h"
#include "windows/windows_updater.h"

namespace zt {
namespace {

constexpr const wchar_t* app_path_value = L"Inno Setup: App Path";

struct place_case {
  const char* name;
  registry_place place;
  HKEY root;
  REGSAM view;
};

// The two view flags pick the 32-bit and 64-bit views of the machine keys; the user place uses no
// flag.
const place_case places[] = {
    {"machine, 32-bit view", registry_place::machine_32bit_view, HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
    {"machine, 64-bit view", registry_place::machine_64bit_view, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
    {"current user", registry_place::current_user, HKEY_CURRENT_USER, 0},
};

// A record written in one place is read there and in no other place.
TEST(WindowsUpdaterInstallRegistry, ReadsTheRecordOfEachPlaceInItsOwnView) {
  // Three written places by three read places: each write must be found in its own place and be
  // absent from the other two.
  for (const place_case& written : places) {
    SCOPED_TRACE(written.name);
    testing::scratch_registry_key key(written.root, written.view);
    key.set_text(app_path_value, L"C:\\Program Files\\Zentlow\\");
    const std::unique_ptr<platform_updater> updater = make_windows_updater(key.path());
    for (const place_case& read : places) {
      SCOPED_TRACE(read.name);
      const install_record record = updater->read_install_record(read.place);
      if (read.place == written.place) {
        EXPECT_EQ(record.found, install_record::state::present);
        EXPECT_EQ(record.app_path, "C:\\Program Files\\Zentlow\\");
      } else {
        EXPECT_EQ(record.found, install_record::state::absent);
      }
    }
  }
}

struct record_case {
  const char* name;
  void (*store)(testing::scratch_registry_key& key);
  install_record::state found;
};

TEST(WindowsUpdaterInstallRegistry, AnAppPathThatIsNoPlainTextIsUnreadable) {
  // The boundary is MAX_PATH: 260 characters is present, 261 is unreadable. A key with no value is
  // unreadable, unlike a missing key, which NoKeyIsNoRecord shows is absent.
  const record_case cases[] = {
      {"a number", [](auto& key) { key.set_number(app_path_value, 1); }, install_record::state::unreadable},
      {"no value", [](auto&) {}, install_record::state::unreadable},
      {"longer than a path", [](auto& key) { key.set_text(app_path_value, std::wstring(MAX_PATH + 1, L'x')); },
       install_record::state::unreadable},
      {"the longest path", [](auto& key) { key.set_text(app_path_value, std::wstring(MAX_PATH, L'x')); },
       install_record::state::present},
  };
  for (const record_case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::scratch_registry_key key;
    c.store(key);
    EXPECT_EQ(make_windows_updater(key.path())->read_install_record(registry_place::current_user).found, c.found);
  }
  // The log line comes from the number case; type 4 is REG_DWORD.
  EXPECT_TRUE(testing::debug_log_mentions("\\Inno Setup: App Path is not a text value (type 4)"));
}

TEST(WindowsUpdaterInstallRegistry, NoKeyIsNoRecord) {
  const std::unique_ptr<platform_updater> updater = make_windows_updater(L"Software\\ZentlowTests\\no such key");
  for (const place_case& c : places) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(updater->read_install_record(c.place).found, install_record::state::absent);
  }
}

// The record names the running program's folder in another spelling: backslashes, a trailing
// separator.
TEST(WindowsUpdaterInstallRegistry, TheRecordNamingThisProgramsFolderGivesTheScope) {
  const std::string program = platform::running_program_path();
  const std::wstring folder = std::filesystem::u8path(program).parent_path().make_preferred().wstring() + L"\\";
  for (const place_case& c : places) {
    SCOPED_TRACE(c.name);
    testing::scratch_registry_key key(c.root, c.view);
    key.set_text(app_path_value, folder);
    const std::unique_ptr<platform_updater> updater = make_windows_updater(key.path());
    // A record in the user place means a per-user install; either machine view means a per-machine
    // one.
    EXPECT_EQ(install_scope(*updater, *updater, program),
              c.root == HKEY_CURRENT_USER ? installation_scope::per_user : installation_scope::per_machine);

    // Pointing the same record at another folder leaves the scope undetermined.
    key.set_text(app_path_value, to_wide(platform::system_temporary_directory()));
    EXPECT_EQ(install_scope(*updater, *updater, program), installation_scope::undetermined);
  }
}

class WindowsUpdaterIdentity : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent test processes and tests in separate folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("zentlow-identity-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "one.txt") << "one";
    std::ofstream(folder_ / "two.txt") << "two";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // generic_u8string uses forward slashes, so the paths here start in the forward-slash spelling.
  std::string path(const std::string& relative) const { return (folder_.generic_u8string() + "/" + relative); }

  std::filesystem::path folder_;
  const std::unique_ptr<platform_updater> updater_ = make_windows_updater(L"Software\\ZentlowTests\\unused");
};

TEST_F(WindowsUpdaterIdentity, TwoSpellingsOfOnePathHaveOneIdentity) {
  const auto direct = updater_->identity_of(path("one.txt"));
  ASSERT_TRUE(direct.has_value());
  std::string backslashed = path("sub/../one.txt");
  // A detour through sub and back, with backslashes, names the same file.
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  const auto roundabout = updater_->identity_of(backslashed);
  ASSERT_TRUE(roundabout.has_value());
  EXPECT_EQ(*direct, *roundabout);
  // A trailing slash and a leading ./ still name the same folder.
  EXPECT_EQ(updater_->identity_of(path("sub")), updater_->identity_of(path("./sub/")));
}

TEST_F(WindowsUpdaterIdentity, DifferentFilesAndFoldersDiffer) {
  const auto one = updater_->identity_of(path("one.txt"));
  const auto two = updater_->identity_of(path("two.txt"));
  const auto sub = updater_->identity_of(path("sub"));
  ASSERT_TRUE(one && two && sub);
  EXPECT_FALSE(*one == *two);
  EXPECT_FALSE(*one == *sub);
  // A path that does not exist has no identity.
  EXPECT_FALSE(updater_->identity_of(path("missing")).has_value());
}

// reg.exe stores what its command line says, split by the usual rules for quotes and blanks.
TEST(WindowsUpdaterProcess, RunsTheCommandLineAsWritten) {
  testing::scratch_registry_key key;
  // The backslash-escaped quotes inside the quoted data come out as plain quotes; /f overwrites
  // without asking.
  const std::string command = "reg.exe add \"HKCU\\" + to_utf8(key.path()) +
                              "\" /v \"value with blanks\" /t REG_SZ /d \"say \\\"hi\\\" twice\" /f";
  const process_start started = make_windows_updater(key.path())->start_process(command);
  ASSERT_TRUE(started.started) << started.error;
  // The value is polled because reg.exe may still be running when start_process returns.
  EXPECT_TRUE(zt::testing::eventually([&] {
    return read_registry_text(HKEY_CURRENT_USER, key.path(), L"value with blanks", 100).text == "say \"hi\" twice";
  }));
}

TEST(WindowsUpdaterProcess, AMissingProgramGivesTheSystemsError) {
  const process_start started =
      make_windows_updater(L"unused")->start_process("\"C:\\no such folder\\ZentlowInstaller_X.exe\" /VERYSILENT");
  EXPECT_FALSE(started.started);
  // Either error is accepted, since the whole folder is missing.
  EXPECT_TRUE(started.error == ERROR_FILE_NOT_FOUND || started.error == ERROR_PATH_NOT_FOUND) << started.error;
}

struct elevation_case {
  std::optional<TOKEN_ELEVATION_TYPE> type;
  bool administrator;
  bool can;
};

TEST(WindowsUpdaterElevation, ASplitTokenOrAnAdministratorCanElevate) {
  // A full or limited token can elevate even without an administrator; a default or unknown type
  // can only with one.
  const elevation_case cases[] = {
      {TokenElevationTypeFull, false, true},     {TokenElevationTypeLimited, false, true},
      {TokenElevationTypeDefault, true, true},   {TokenElevationTypeDefault, false, false},
      {std::nullopt, true, true},                {std::nullopt, false, false},
  };
  for (const elevation_case& c : cases) {
    // Prints the type as a number, or -1 when it is unknown.
    EXPECT_EQ(can_elevate(c.type, [&] { return c.administrator; }), c.can)
        << (c.type ? static_cast<int>(*c.type) : -1) << " administrator " << c.administrator;
  }
}

}  // namespace
}  // namespace zt
