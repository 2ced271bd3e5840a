#include "linux/linux_system_facts.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace zt {
namespace {

// Empty when the file cannot be read.
std::string file_text(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string first_line_of(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// The value of an os-release assignment: quotes removed, and in double quotes the backslash
// escapes of the shell.
std::string unquoted(const std::string& value) {
  if (value.empty() || (value[0] != '"' && value[0] != '\'')) return value;
  const char quote = value[0];
  std::string text;
  for (std::size_t i = 1; i < value.size() && value[i] != quote; ++i) {
    if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

}  // namespace

std::string linux_user_name() {
  // Not getlogin(): a client started outside a login terminal has no login name there.
  if (const passwd* entry = getpwuid(geteuid())) return entry->pw_name;
  const char* from_environment = std::getenv("USER");
  return from_environment ? from_environment : "";
}

std::string linux_host_name() {
  utsname system{};
  return uname(&system) == 0 ? system.nodename : "";
}

std::string linux_manufacturer() { return first_line_of("/sys/class/dmi/id/sys_vendor"); }

std::string linux_model() { return first_line_of("/sys/class/dmi/id/product_name"); }

std::string linux_system_type() {
  utsname system{};
  return uname(&system) == 0 ? system.machine : "";
}

std::string linux_os_version() {
  std::string os_release = file_text("/etc/os-release");
  // The file's documented fallback place.
  if (os_release.empty()) os_release = file_text("/usr/lib/os-release");
  return os_release_description(os_release);
}

std::string os_release_description(const std::string& os_release) {
  std::map<std::string, std::string> values;
  std::istringstream lines(os_release);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    values[line.substr(0, equals)] = unquoted(line.substr(equals + 1));
  }
  if (!values["PRETTY_NAME"].empty()) return values["PRETTY_NAME"];
  const std::string& name = values["NAME"];
  const std::string& version = values["VERSION_ID"];
  return name.empty() || version.empty() ? name + version : name + " " + version;
}

}  // namespace zt
