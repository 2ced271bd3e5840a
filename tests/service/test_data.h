#pragma once
#include <cstddef>
#include <string>

namespace zentlow_service::testing {

// One gzip member, as the client compresses its activity files.
std::string gzip(const std::string& text);

// An activity line as the client writes it (fields without commas or quotes).
std::string activity_line(const std::string& application, const std::string& title,
                          const std::string& extended_info, const std::string& start,
                          const std::string& end);

// `count` activity lines (fewer than a day's seconds) of one second each, the first at
// 2024-01-31 00:00:00, each titled `title`: distinct rows by their times.
std::string activity_lines(int count, const std::string& title = "Inbox");

// JSON text of arrays, or of objects with one member, nested `depth` deep.
std::string nested_arrays(std::size_t depth);
std::string nested_objects(std::size_t depth);

}  // namespace zentlow_service::testing
