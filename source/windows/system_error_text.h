#pragma once
// The system's own message text for an error code, for log lines.

#include <windows.h>

#include <string>

namespace zt {

// As FormatMessageW gives it (usually ending in a line break), in UTF-8; empty when the system
// has no text for the code.
std::string system_error_text(DWORD code);

}  // namespace zt
