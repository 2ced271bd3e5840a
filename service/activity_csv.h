#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentlow_service {

// One activity record of an uploaded activity file.
struct ActivityRow {
  std::string application;
  std::string version;
  std::string title;
  std::string extended_info;
  std::string start_time;  // the client's local time, "YYYY-MM-DD HH:MM:SS"
  std::string end_time;
  std::int64_t duration_seconds = 0;
};

struct CsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file holds more rows than the caller's bound; reading stopped there.
struct TooManyRows : CsvError {
  using CsvError::CsvError;
};

// Parses the lines of an activity file: twelve comma-separated fields per line, each line
// ended by CR LF; a field holding a comma or a double quote is quoted with its quotes
// doubled. A bare line feed belongs to its field. Throws CsvError naming the first bad line,
// and TooManyRows at the first row past `max_rows`.
std::vector<ActivityRow> parse_activity_csv(const std::string& text, std::size_t max_rows);

}  // namespace zentlow_service
