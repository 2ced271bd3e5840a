#pragma once
// The system probe: everything the scanner learns about the foreground window, its process
// and the machine. Each desktop backend implements it; results are UTF-8 texts and an empty
// text means "unknown", so the capture logic runs the same on every desktop. The probe also
// reads the web address of a browser in front through the desktop's grabber factory.

#include <memory>
#include <string>

#include "capture/extended_info_grabber_factory.h"
#include "capture/extended_info_source.h"

namespace zt {

class config;

// What get_version reports for a program without a readable version.
constexpr const char* unknown_version = "2.0.0.0";
class grabber : public extended_info_source {
 public:
  // Without a factory no application has a web address.
  explicit grabber(config& settings, std::unique_ptr<extended_info_grabber_factory> factory = nullptr);
  ~grabber() override;
  grabber(const grabber&) = delete;
  grabber& operator=(const grabber&) = delete;

  // The foreground process id in decimal; "0" when no window is in front.
  virtual std::string get_process_id() = 0;
  // The foreground executable's name as the system's management service reports it.
  virtual std::string get_process_name_wmi(const std::string& ignored) = 0;
  // The foreground executable's file name without its directory.
  virtual std::string get_process_name() = 0;
  // The full path of the foreground executable.
  virtual std::string get_process_filename() = 0;
  // The product version of the foreground program, or of this program when `own_program`,
  // as "%d.%d.%d.%d"; unknown_version when it cannot be read.
  virtual std::string get_version(bool own_program) = 0;
  // The title of the foreground window, or of the window a modal dialog disables.
  virtual std::string get_window_title() = 0;
  virtual std::string get_user_name() = 0;
  virtual std::string get_computer_name() = 0;
  virtual std::string get_manufacturer() = 0;
  virtual std::string get_system_type() = 0;
  virtual std::string get_model() = 0;
  virtual std::string get_os_version() = 0;

  // The web address of the application in front (the published current application name),
  // reduced by the privacy settings: empty when there is none, non_whitelisted_website when
  // the whitelist rejects it. Never throws.
  std::string get_extended_info();

  // extended_info_source: the scanner's way in; both arguments as the scanner knows them.
  std::string extended_info(const std::string& process_id, const std::string& application_name) override;

 protected:
  config& settings() const { return *config_; }

 private:
  std::string read_address(const std::string& process_id, const std::string& application_name);

  config* config_;
  std::unique_ptr<extended_info_grabber_factory> factory_;
};

// The title a probe reports for a window: a modal dialog stands for the window it disables,
// so the owner's title wins when that owner is disabled and has a title.
std::string probe_window_title(const std::string& window_title, const std::string& owner_title, bool owner_disabled);

}  // namespace zt
