/*
 * Answers the probe's questions from the simulated desktop. Window questions go through
 * read_foreground, which brings the scenario up to now under the desktop's lock and copies one
 * field of the window in front. Machine questions copy one field of machine(). Each call takes the
 * lock on its own, so two calls in a row may see different windows when a scenario step falls
 * between them.
 */
#include "simulated/simulated_grabber.h"

#include "simulated/simulated_desktop.h"
#include "version/program_version.h"

namespace zt {

simulated_grabber::simulated_grabber(config& settings, simulated_desktop& desktop,
                                     std::unique_ptr<extended_info_grabber_factory> factory)
    : grabber(settings, std::move(factory)), desktop_(desktop) {}

std::string simulated_grabber::get_process_id() {
  // The pid as decimal text, so a pid of 4120 reads "4120".
  return desktop_.read_foreground([](const simulated_window& window) { return std::to_string(window.pid); });
}

// The simulated management service knows the same name as the process list.
std::string simulated_grabber::get_process_name_wmi(const std::string&) { return process_name(); }

std::string simulated_grabber::get_process_name() { return process_name(); }

std::string simulated_grabber::get_process_filename() {
  return desktop_.read_foreground([](const simulated_window& window) { return window.path; });
}

std::string simulated_grabber::get_version(bool own_program) {
  // Asked about itself, the probe reports the program's own version and does not look at the
  // window in front.
  if (own_program) return program_version;
  return desktop_.read_foreground([](const simulated_window& window) {
    // A window with an empty version reads as unknown_version rather than as an empty string.
    return window.version.empty() ? std::string(unknown_version) : window.version;
  });
}

std::string simulated_grabber::get_window_title() {
  return desktop_.read_foreground([](const simulated_window& window) {
    return probe_window_title(window.title, window.owner_title, window.owner_disabled);
  });
}

std::string simulated_grabber::get_user_name() { return machine_value(&system_description::user_name); }

std::string simulated_grabber::get_computer_name() { return machine_value(&system_description::computer_name); }

std::string simulated_grabber::get_manufacturer() { return machine_value(&system_description::manufacturer); }

std::string simulated_grabber::get_system_type() { return machine_value(&system_description::system_type); }

std::string simulated_grabber::get_model() { return machine_value(&system_description::model); }

std::string simulated_grabber::get_os_version() { return machine_value(&system_description::os_version); }

std::string simulated_grabber::process_name() {
  return desktop_.read_foreground([](const simulated_window& window) { return window.process; });
}

// machine() returns a whole system_description, and the member pointer picks one field from it;
// &system_description::model, for example, gives its model.
std::string simulated_grabber::machine_value(std::string system_description::*field) {
  return desktop_.machine().*field;
}

}  // namespace zt
