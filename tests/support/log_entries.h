#pragma once
#include <string>
#include <vector>

namespace zt::testing {

// The debug log's lines as "level:message", without the time stamp.
std::vector<std::string> debug_log_entries();

// True when some entry equals `entry` exactly.
bool debug_log_has(const std::string& entry);

// True when some entry contains `text`.
bool debug_log_mentions(const std::string& text);

}  // namespace zt::testing
