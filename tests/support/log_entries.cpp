/*
 * Reads the whole debug log, strips each line's time stamp, and lets tests match entries exactly
 * or by substring; every call reads the log again.
 */
#include "support/log_entries.h"

#include <algorithm>
#include <sstream>

#include "core/debug_log.h"

namespace zt::testing {

std::vector<std::string> debug_log_entries() {
  std::vector<std::string> entries;
  std::istringstream lines(read_debug_log());
  for (std::string line; std::getline(lines, line);) {
    const auto after_time = line.find(':');
    // The stamp is everything up to the first colon: "20240131T142501:2:[pusher]shove" gives
    // "2:[pusher]shove". Lines without a colon are dropped.
    if (after_time != std::string::npos) entries.push_back(line.substr(after_time + 1));
  }
  return entries;
}

bool debug_log_has(const std::string& entry) {
  const auto entries = debug_log_entries();
  return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool debug_log_mentions(const std::string& text) {
  const auto entries = debug_log_entries();
  return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
    return entry.find(text) != std::string::npos;
  });
}

}  // namespace zt::testing
