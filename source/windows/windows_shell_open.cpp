/*
 * Converts the request to wide text for ShellExecuteW; an absent verb or parameter list becomes a
 * null pointer, not an empty string.
 */
#include "windows/windows_shell_open.h"

#include <shellapi.h>

#include "windows/wide_text.h"

namespace zt {

shell_result shell_execute(const shell_request& request) {
  const std::wstring verb = to_wide(request.verb.value_or(std::string()));
  const std::wstring file = to_wide(request.file);
  const std::wstring parameters = to_wide(request.parameters.value_or(std::string()));
  const auto code = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, request.verb ? verb.c_str() : nullptr, file.c_str(),
                    request.parameters ? parameters.c_str() : nullptr, nullptr, SW_SHOWNORMAL));
  // Read right after the call, before another call can replace the thread's last error.
  return {code, GetLastError()};
}

}  // namespace zt
