#pragma once
// The system probe of the simulated desktop: reports its window in front and its machine,
// and reads web addresses through the grabber factory it is given.

#include <memory>
#include <string>

#include "capture/grabber.h"

namespace zt {

class simulated_desktop;
struct system_description;

class simulated_grabber final : public grabber {
 public:
  // Without a factory no application has a web address.
  simulated_grabber(config& settings, simulated_desktop& desktop,
                    std::unique_ptr<extended_info_grabber_factory> factory);

  std::string get_process_id() override;
  std::string get_process_name_wmi(const std::string& ignored) override;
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
  std::string process_name();
  std::string machine_value(std::string system_description::*field);

  simulated_desktop& desktop_;
};

}  // namespace zt
