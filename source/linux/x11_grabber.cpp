#include "linux/x11_grabber.h"

#include "linux/linux_process_executable.h"
#include "linux/linux_system_facts.h"
#include "linux/x11_connection.h"
#include "version/program_version.h"

namespace zt {

x11_grabber::x11_grabber(config& settings, std::shared_ptr<x11_connection> connection,
                         std::unique_ptr<extended_info_grabber_factory> factory)
    : grabber(settings, std::move(factory)), connection_(std::move(connection)) {}

std::string x11_grabber::get_process_id() { return std::to_string(foreground_pid()); }

std::string x11_grabber::get_process_name_wmi(const std::string&) { return get_process_name(); }

std::string x11_grabber::get_process_name() {
  const long pid = foreground_pid();
  return pid == 0 ? std::string() : executable_of_process(pid).name;
}

std::string x11_grabber::get_process_filename() {
  const long pid = foreground_pid();
  return pid == 0 ? std::string() : executable_of_process(pid).path;
}

std::string x11_grabber::get_version(bool own_program) {
  return own_program ? program_version : versions_.version_of(get_process_filename());
}

std::string x11_grabber::get_window_title() {
  const x11_window_title facts = foreground_title();
  if (!facts.modal || facts.transient_for == XCB_WINDOW_NONE) return facts.title;
  return probe_window_title(facts.title, x11_title_of(*connection_, facts.transient_for).title, true);
}

std::string x11_grabber::get_user_name() { return linux_user_name(); }

std::string x11_grabber::get_computer_name() { return linux_host_name(); }

std::string x11_grabber::get_manufacturer() { return linux_manufacturer(); }

std::string x11_grabber::get_system_type() { return linux_system_type(); }

std::string x11_grabber::get_model() { return linux_model(); }

std::string x11_grabber::get_os_version() { return linux_os_version(); }

long x11_grabber::foreground_pid() {
  const x11_about_foreground<x11_window_identity> front = x11_foreground_identity(*connection_, last_window_);
  last_window_ = front.window;
  title_with_pid_.keep(front.answer.title);
  return front.answer.pid;
}

x11_window_title x11_grabber::foreground_title() {
  if (const std::optional<x11_window_title> kept = title_with_pid_.take()) return *kept;
  const x11_about_foreground<x11_window_title> front = x11_foreground_title(*connection_, last_window_);
  last_window_ = front.window;
  return front.answer;
}

}  // namespace zt
