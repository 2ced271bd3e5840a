#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/private_files.h"

namespace zt::platform {
namespace {

constexpr mode_t private_folder = 0700;
constexpr mode_t private_file = 0600;

// mkdir's mode passes through the umask; chmod sets it exactly.
bool make_private_folder(const std::filesystem::path& folder, std::error_code& error) {
  if (::mkdir(folder.c_str(), private_folder) != 0 && errno != EEXIST) {
    error.assign(errno, std::generic_category());
    return false;
  }
  return true;
}

}  // namespace

void create_private_directories(const std::string& directory, std::error_code& error) {
  error.clear();
  const std::filesystem::path target(directory);
  std::filesystem::path partial;
  for (const auto& part : target) {
    partial /= part;
    if (partial == partial.root_path()) continue;
    std::error_code ignored;
    if (std::filesystem::is_directory(partial, ignored)) continue;
    if (!make_private_folder(partial, error)) return;
    ::chmod(partial.c_str(), private_folder);
  }
  // A folder already the user's alone is left as it is: chmod fails on a read-only file system
  // even when it would change nothing, and such a folder can still be read.
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && (status.st_mode & 07777) == private_folder) return;
  if (::chmod(target.c_str(), private_folder) != 0) error.assign(errno, std::generic_category());
}

bool prepare_private_file(const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, private_file);
  if (file < 0) return false;
  const bool made_private = ::fchmod(file, private_file) == 0;
  const int reason = errno;
  ::close(file);
  errno = reason;
  return made_private;
}

}  // namespace zt::platform
