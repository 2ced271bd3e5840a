#include "windows/windows_grabber.h"

#include "core/debug_log.h"
#include "windows/wide_text.h"
#include "windows/windows_foreground.h"
#include "windows/windows_process_executable.h"
#include "windows/windows_system_facts.h"
#include "windows/windows_version_resource.h"

namespace zt {
namespace {

// The executable of the process in front; empty when nothing is in front.
std::string foreground_executable(bool want_path) {
  const DWORD process_id = foreground_process_id();
  return process_id == 0 ? std::string() : process_executable(process_id, want_path);
}

}  // namespace

windows_grabber::windows_grabber(config& settings, std::unique_ptr<extended_info_grabber_factory> factory)
    : grabber(settings, std::move(factory)) {
  write_debug_log("[windows_grabber]ctor", log_level::lifetime);
}

windows_grabber::~windows_grabber() { write_debug_log("[windows_grabber]dtor", log_level::lifetime); }

std::string windows_grabber::get_process_id() { return std::to_string(foreground_process_id()); }

std::string windows_grabber::get_process_name_wmi(const std::string&) {
  const DWORD process_id = foreground_process_id();
  return process_id == 0 ? std::string() : process_executable_wmi(process_id, false);
}

std::string windows_grabber::get_process_name() {
  const std::string name = foreground_executable(false);
  return name.empty() ? get_process_name_wmi(std::string()) : name;
}

std::string windows_grabber::get_process_filename() { return foreground_executable(true); }

std::string windows_grabber::get_version(bool own_program) {
  const std::wstring file = own_program ? own_program_file_name() : to_wide(get_process_filename());
  return file.empty() ? unknown_version : product_version(file);
}

std::string windows_grabber::get_window_title() { return foreground_window_title(); }

std::string windows_grabber::get_user_name() { return windows_user_name(); }

std::string windows_grabber::get_computer_name() { return windows_computer_name(); }

std::string windows_grabber::get_manufacturer() { return windows_manufacturer(); }

std::string windows_grabber::get_system_type() { return windows_system_type(); }

std::string windows_grabber::get_model() { return windows_model(); }

std::string windows_grabber::get_os_version() { return windows_os_version(); }

}  // namespace zt
