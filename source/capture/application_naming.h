#pragma once
// How the scanner names what it records: the application name taken from the executable's
// file name, and the applications whose window titles are replaced by a constant.

#include <string>

namespace zt {

// The process name without its extension when that is "exe" (in three spellings) or "app";
// otherwise the whole process name ("Photos.App" stays as it is).
std::string application_name_of(const std::string& process_name);

// The constant title recorded for this program and for log viewers whose titles change with
// every line; nullptr for every other application.
const char* fixed_window_title(const std::string& application_name);

// The name recorded for a process whose executable name cannot be read.
std::string unknown_process_name(const std::string& process_id);

}  // namespace zt
