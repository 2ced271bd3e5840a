#include "capture/machine_description.h"

#include "capture/grabber.h"

namespace zt {

system_description describe_machine(grabber& probe) {
  system_description machine;
  machine.user_name = probe.get_user_name();
  machine.computer_name = probe.get_computer_name();
  machine.manufacturer = probe.get_manufacturer();
  machine.system_type = probe.get_system_type();
  machine.model = probe.get_model();
  machine.os_version = probe.get_os_version();
  return machine;
}

}  // namespace zt
