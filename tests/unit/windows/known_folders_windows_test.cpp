/*
 * Checks the platform folder helpers against the real system: each returns an absolute drive path
 * with forward slashes that names something existing, only the temporary folder ends with a slash,
 * and the running-program path is this test executable.
 */
#include "core/known_folders.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

namespace zt {
namespace {

// Accepts only a letter, a colon and a forward slash at the start, so "C:/x" passes while "C:\x",
// "C:x" and UNC paths fail.
bool is_absolute_drive_path(const std::string& path) {
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '/';
}

struct folder_case {
  const char* name;
  // Held as std::function so the plain platform functions can sit in one table.
  std::function<std::string()> read;
  bool is_directory;
};

// Each folder is an absolute path in the client's form (forward slashes) naming something that
// exists.
TEST(WindowsKnownFolders, AreAbsoluteExistingClientPaths) {
  const folder_case cases[] = {
      {"local application data", platform::local_app_data_directory, true},
      {"running program", platform::running_program_path, false},
      {"temporary folder", platform::system_temporary_directory, true},
  };
  for (const folder_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.read();
    EXPECT_TRUE(is_absolute_drive_path(path)) << path;
    EXPECT_EQ(path.find('\\'), std::string::npos) << path;
    // u8path reads the string as UTF-8, so folder names with non-ASCII characters map to the
    // correct native path.
    const std::filesystem::path native = std::filesystem::u8path(path);
    EXPECT_EQ(std::filesystem::is_directory(native), c.is_directory) << path;
    EXPECT_TRUE(std::filesystem::exists(native)) << path;
  }
}

TEST(WindowsKnownFolders, OnlyTheTemporaryFolderEndsWithASlash) {
  EXPECT_EQ(platform::system_temporary_directory().back(), '/');
  EXPECT_NE(platform::local_app_data_directory().back(), '/');
}

TEST(WindowsKnownFolders, RunningProgramIsThisTestProgram) {
  const std::filesystem::path program = std::filesystem::u8path(platform::running_program_path());
  EXPECT_EQ(program.extension(), ".exe");
  // equivalent compares the files themselves, so a difference in case or separators from argv[0]
  // does not matter; it throws when either file is missing.
  EXPECT_TRUE(std::filesystem::equivalent(program, std::filesystem::u8path(::testing::internal::GetArgvs()[0])));
}

}  // namespace
}  // namespace zt
