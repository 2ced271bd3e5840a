// The service's installer is a Windows program: on Linux the client is installed and updated
// through the system's packages, so no installer is ever started and no uninstall registry
// exists.
#include <sys/stat.h>

#include <cerrno>

#include "lifecycle/platform_updater.h"

namespace zt::platform {
namespace {

class linux_updater final : public platform_updater {
 public:
  bool runs_service_installers() override { return false; }

  install_record read_install_record(registry_place) override { return {}; }

  std::optional<directory_identity> identity_of(const std::string& directory) override {
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0) return std::nullopt;
    return directory_identity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  }

  // Nothing here asks for administrator rights.
  bool user_can_elevate() override { return false; }

  process_start start_process(const std::string&) override { return {false, ENOEXEC}; }
};

}  // namespace

std::unique_ptr<platform_updater> create_platform_updater() { return std::make_unique<linux_updater>(); }

}  // namespace zt::platform
