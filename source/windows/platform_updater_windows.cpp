#include "lifecycle/platform_updater.h"
#include "windows/directory_identity_windows.h"
#include "windows/install_registry_windows.h"
#include "windows/process_start_windows.h"
#include "windows/user_elevation_windows.h"
#include "windows/windows_updater.h"

namespace zt {
namespace {

class windows_updater final : public platform_updater {
 public:
  explicit windows_updater(std::wstring uninstall_key) : uninstall_key_(std::move(uninstall_key)) {}

  bool runs_service_installers() override { return true; }

  install_record read_install_record(registry_place place) override {
    return read_windows_install_record(uninstall_key_, place);
  }

  std::optional<directory_identity> identity_of(const std::string& directory) override {
    return windows_directory_identity(directory);
  }

  bool user_can_elevate() override { return windows_user_can_elevate(); }

  process_start start_process(const std::string& command_line) override {
    return start_windows_process(command_line);
  }

 private:
  const std::wstring uninstall_key_;
};

}  // namespace

std::unique_ptr<platform_updater> make_windows_updater(std::wstring uninstall_key) {
  return std::make_unique<windows_updater>(std::move(uninstall_key));
}

namespace platform {
std::unique_ptr<platform_updater> create_platform_updater() { return make_windows_updater(zentlow_uninstall_key); }
}  // namespace platform

}  // namespace zt
