#pragma once
// The operating system's folders that the client's paths hang below. Each platform supplies
// these; the portable path rules live in paths.cpp.

#include <string>

namespace zt::platform {

// The user's local application data folder (UTF-8, forward slashes, no trailing slash);
// empty when it cannot be obtained.
std::string local_app_data_directory();

// The full path of the running program file; empty when unknown.
std::string running_program_path();

// The system's temporary folder, ending with a slash.
std::string system_temporary_directory();

}  // namespace zt::platform
