#pragma once
// The system probe on Windows: the foreground window and its process from the window manager
// and the process's module list, versions from version resources, the machine from the system
// and the management service (WMI).

#include <memory>
#include <string>

#include "capture/grabber.h"
#include "windows/windows_com_setup.h"

namespace zt {

class windows_grabber final : public grabber {
 public:
  // Without a factory no application has a web address.
  windows_grabber(config& settings, std::unique_ptr<extended_info_grabber_factory> factory);
  ~windows_grabber() override;

  std::string get_process_id() override;
  std::string get_process_name_wmi(const std::string& ignored) override;
  // From the module list; the management service's name when that gives none.
  std::string get_process_name() override;
  std::string get_process_filename() override;
  std::string get_version(bool own_program) override;
  std::string get_window_title() override;
  std::string get_user_name() override;
  std::string get_computer_name() override;
  std::string get_manufacturer() override;
  std::string get_system_type() override;
  std::string get_model() override;
  std::string get_os_version() override;

 private:
  windows_com_setup com_;
};

}  // namespace zt
