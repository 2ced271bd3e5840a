#include "ZIRudo/network_headers.h"

#include "ZIRudo/network_log_secrets.h"

namespace zt::network {

void capture_header_line(std::string_view line, std::map<std::string, std::string>& headers) {
  line = line.substr(0, line.find_first_of("\r\n"));
  const auto separator = line.find(": ");
  if (separator == std::string_view::npos) return;
  headers.emplace(std::string(line.substr(0, separator)), std::string(line.substr(separator + 2)));
}

std::string describe_headers(const std::map<std::string, std::string>& headers) {
  std::string text;
  for (const auto& [name, value] : headers) text += name + ": " + header_for_log(name, value) + "\n";
  return text;
}

}  // namespace zt::network
