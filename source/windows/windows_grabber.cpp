#include "windows/windows_grabber.h"

#include <optional>

#include "core/debug_log.h"
#include "windows/wide_text.h"
#include "windows/windows_foreground.h"
#include "windows/windows_process_executable.h"
#include "windows/windows_system_facts.h"
#include "windows/windows_version_resource.h"

namespace zt {
namespace {

// The executable of the process in front; none when nothing is in front or its process cannot
// be opened.
std::optional<std::string> foreground_executable(DWORD process_id, bool want_path) {
  if (process_id == 0) return std::nullopt;
  return process_executable(process_id, want_path);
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
  const DWORD process_id = foreground_process_id();
  const std::optional<std::string> name = foreground_executable(process_id, false);
  // A process that cannot be opened stays unnamed: the scanner records it as unknown.
  if (!name) return std::string();
  return name->empty() ? process_executable_wmi(process_id, false) : *name;
}

std::string windows_grabber::get_process_filename() {
  return foreground_executable(foreground_process_id(), true).value_or(std::string());
}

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
