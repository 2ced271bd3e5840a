#pragma once
// Asking the shell to open a file, program or address.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

struct shell_request {
  std::optional<std::string> verb;  // none: the file type's default verb
  std::string file;
  std::optional<std::string> parameters;  // none and empty reach the shell differently
};

struct shell_result {
  std::intptr_t code;  // ShellExecuteW's answer: above 32 when the shell accepted the request
  DWORD error;         // the thread's last error right after the call
  bool accepted() const { return code > 32; }
};

// ShellExecuteW of `request` with no owner window and no directory, shown normally.
shell_result shell_execute(const shell_request& request);

}  // namespace zt
