#pragma once
// Asking the shell to open a file, program or address.

#include <string>

namespace zt {

// ShellExecuteW's "open" of `file` with `parameters` (may be empty), shown normally; true
// when the shell accepted it. A refusal is logged with the shell's code and the system's text.
bool shell_open(const std::string& file, const std::string& parameters);

}  // namespace zt
