// Prints the install scope of its own copy, decided as the self-update decides the client's
// ("per_machine", "per_user" or "undetermined"): the installer tests put it into an
// installation's folder, or elsewhere, and run it there.
#include <iostream>

#include "core/known_folders.h"
#include "lifecycle/install_scope.h"
#include "lifecycle/platform_updater.h"

int main() {
  const auto updater = zt::platform::create_platform_updater();
  switch (zt::install_scope(*updater, *updater, zt::platform::running_program_path())) {
    case zt::installation_scope::per_machine:
      std::cout << "per_machine\n";
      break;
    case zt::installation_scope::per_user:
      std::cout << "per_user\n";
      break;
    case zt::installation_scope::undetermined:
      std::cout << "undetermined\n";
      break;
  }
  return 0;
}
