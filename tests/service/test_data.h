#pragma once
#include <string>

namespace zentlow_service::testing {

// One gzip member, as the client compresses its activity files.
std::string gzip(const std::string& text);

// An activity line as the client writes it (fields without commas or quotes).
std::string activity_line(const std::string& application, const std::string& title,
                          const std::string& extended_info, const std::string& start,
                          const std::string& end);

}  // namespace zentlow_service::testing
