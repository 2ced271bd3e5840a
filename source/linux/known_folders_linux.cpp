#include "core/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zt::platform {
namespace {

std::string home_directory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string local_app_data_directory() {
  // The XDG base directory rules: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home != nullptr && data_home[0] == '/') {
    return without_trailing_slashes(data_home);
  }
  const std::string home = home_directory();
  if (home.empty()) return {};
  return without_trailing_slashes(home) + "/.local/share";
}

std::string running_program_path() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string system_temporary_directory() {
  std::string directory = "/tmp";
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && tmpdir[0] != '\0') directory = tmpdir;
  if (directory.back() != '/') directory += '/';
  return directory;
}

}  // namespace zt::platform
