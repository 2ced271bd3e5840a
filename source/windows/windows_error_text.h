#pragma once
// The system's message text for a Win32 error code, for log lines.

#include <cstdint>
#include <string>

namespace zt {

// The text FormatMessageW gives for `code` in UTF-8, as the system writes it (it usually ends in
// a line break); empty when the system has no text for the code.
std::string windows_error_text(std::uint32_t code);

// "<code>   - <text>": the suffix the log's error lines carry.
std::string windows_error_suffix(std::uint32_t code);

}  // namespace zt
