#include "linux/package_version.h"

#include <cctype>
#include <chrono>
#include <optional>

#include "capture/grabber.h"
#include "linux/process_spawn.h"

namespace zt {
namespace {

constexpr std::size_t version_numbers = 4;
constexpr std::size_t most_digits = 9;  // fits the records' "%d"
// dpkg answers in tens of milliseconds; a locked or broken database must not stall a scan.
constexpr std::chrono::milliseconds dpkg_timeout{2000};

bool is_digit(char character) { return std::isdigit(static_cast<unsigned char>(character)) != 0; }

std::string upstream_part(const std::string& package_version) {
  const std::size_t colon = package_version.find(':');
  std::string upstream = colon == std::string::npos ? package_version : package_version.substr(colon + 1);
  const std::size_t revision = upstream.rfind('-');
  if (revision != std::string::npos) upstream.erase(revision);
  return upstream;
}

// "PACKAGE[, PACKAGE...]: PATH" of `dpkg-query -S`; the first owner, none for a diversion line.
std::optional<std::string> owner_in(const std::string& search_output) {
  const std::size_t separator = search_output.find(": ");
  if (separator == std::string::npos || search_output.rfind("diversion by ", 0) == 0) return std::nullopt;
  const std::string owners = search_output.substr(0, separator);
  return owners.substr(0, owners.find(", "));
}

std::optional<std::string> owner_of(const std::string& path) {
  const std::optional<std::string> search = run_for_output({"dpkg-query", "-S", path}, dpkg_timeout);
  return search ? owner_in(*search) : std::nullopt;
}

// With /bin merged into /usr/bin, /proc names /usr/bin/bash while the package may still list
// /bin/bash: the path without /usr is asked too when the first has no owner.
std::optional<std::string> owner_of_merged(const std::string& executable) {
  if (std::optional<std::string> owner = owner_of(executable)) return owner;
  for (const char* merged : {"/usr/bin/", "/usr/sbin/", "/usr/lib/", "/usr/lib64/"}) {
    if (executable.rfind(merged, 0) == 0) return owner_of(executable.substr(4));
  }
  return std::nullopt;
}

std::string package_version_of(const std::string& executable) {
  const std::optional<std::string> owner = owner_of_merged(executable);
  if (!owner) return unknown_version;
  const std::optional<std::string> version =
      run_for_output({"dpkg-query", "-W", "-f", "${Version}", *owner}, dpkg_timeout);
  return version ? four_number_version(*version) : unknown_version;
}

}  // namespace

std::string four_number_version(const std::string& package_version) {
  const std::string upstream = upstream_part(package_version);
  std::string version;
  std::size_t numbers = 0;
  std::size_t at = 0;
  while (numbers < version_numbers && at < upstream.size() && is_digit(upstream[at])) {
    std::size_t end = at;
    while (end < upstream.size() && is_digit(upstream[end])) ++end;
    if (end - at > most_digits) break;
    const std::string digits = upstream.substr(at, end - at);
    version += (numbers == 0 ? "" : ".") + std::to_string(std::stoul(digits));
    ++numbers;
    if (end >= upstream.size() || upstream[end] != '.') break;
    at = end + 1;
  }
  if (numbers == 0) return unknown_version;
  for (; numbers < version_numbers; ++numbers) version += ".0";
  return version;
}

std::string package_version_lookup::version_of(const std::string& executable) {
  if (executable.empty()) return unknown_version;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto known = known_.find(executable);
  if (known != known_.end()) return known->second;
  return known_[executable] = package_version_of(executable);
}

}  // namespace zt
