#pragma once
// What updating the client asks of the platform: whether it can run the service's installer
// at all, where installations are recorded, whether the user may elevate, and starting the
// installer.

#include <cstdint>
#include <memory>
#include <string>

#include "lifecycle/install_scope.h"

namespace zt {

struct process_start {
  bool started = false;
  std::uint32_t error = 0;  // the system's error number when it did not start
};

class platform_updater : public install_registry, public directory_identities {
 public:
  // The service's installer is a Windows program. Where it cannot run, updates come from
  // elsewhere and the user is sent to the service's download page instead.
  virtual bool runs_service_installers() = 0;

  // Whether the current user can start a program with administrator rights.
  virtual bool user_can_elevate() = 0;

  // Starts `command_line` (UTF-8) as a new process without waiting for it.
  virtual process_start start_process(const std::string& command_line) = 0;
};

namespace platform {
// The updater seams of the platform being built.
std::unique_ptr<platform_updater> create_platform_updater();
}  // namespace platform

}  // namespace zt
