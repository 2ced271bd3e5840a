#pragma once
// What the probe reports about the machine and the user on Linux: texts, empty when unknown.

#include <string>

namespace zt {

std::string linux_user_name();
std::string linux_host_name();
// From the firmware's description of the machine (DMI).
std::string linux_manufacturer();
std::string linux_model();
// The processor architecture the kernel runs ("x86_64").
std::string linux_system_type();
// The distribution's name and version from /etc/os-release.
std::string linux_os_version();

// The name and version in the text of an os-release file: PRETTY_NAME, or NAME and VERSION_ID
// joined by a space; shell quoting and escapes removed.
std::string os_release_description(const std::string& os_release);

}  // namespace zt
