// The service's data folder (database, CA and server keys, control token) is its user's
// alone even when it is started with a umask that hides nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "service_fixture.h"

namespace zentlow_service::testing {
namespace {

mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

TEST(PrivateData, TheDataFolderAndItsFilesAreTheUsersAlone) {
  TemporaryFolder parent;
  const std::filesystem::path folder = parent.path() / "new" / "data";
  const mode_t previous = ::umask(0);
  {
    RunningService service(folder);
    service.seed_account();  // the database has written
  }
  ::umask(previous);
  EXPECT_EQ(mode_of(folder), 0700u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++files;
    EXPECT_EQ(mode_of(entry.path()), 0600u) << entry.path();
  }
  EXPECT_GE(files, 4) << "the database, the CA, the server's key and the control token";
}

}  // namespace
}  // namespace zentlow_service::testing
