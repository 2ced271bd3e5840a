#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/system_time_zone.h"
#include "linux/iana_time_zone.h"

namespace zt {
namespace {

// "Europe/Berlin" from ".../zoneinfo/Europe/Berlin"; the text itself when it holds no
// "zoneinfo/" (a relative zone name).
std::string zone_after_zoneinfo(const std::string& path) {
  static const std::string marker = "zoneinfo/";
  const std::size_t at = path.rfind(marker);
  return at == std::string::npos ? path : path.substr(at + marker.size());
}

std::string first_line_of(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string host_iana_time_zone() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
    // POSIX lets ":" introduce a zone name or file.
    return zone_after_zoneinfo(tz[0] == ':' ? std::string(tz + 1) : std::string(tz));
  }
  if (std::string zone = first_line_of("/etc/timezone"); !zone.empty()) return zone;
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
  return error ? std::string() : zone_after_zoneinfo(target.generic_string());
}

std::string system_time_zone_key_name() { return windows_time_zone_key_name(host_iana_time_zone()); }

}  // namespace zt
