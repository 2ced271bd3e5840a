#pragma once
// What the probe reports about the user and the machine on Windows: texts, empty when unknown.

#include <string>

namespace zt {

// The calling user's account name; running as SYSTEM (a service), the console session's user.
std::string windows_user_name();
// The NetBIOS name.
std::string windows_computer_name();
// From the management service's description of the computer system and operating system.
std::string windows_manufacturer();
std::string windows_system_type();
std::string windows_model();
std::string windows_os_version();

}  // namespace zt
