#include "windows/process_start_windows.h"

#include <windows.h>

#include "windows/wide_text.h"

namespace zt {

process_start start_windows_process(const std::string& command_line) {
  // CreateProcessW may write into the command line it is given.
  std::wstring writable = to_wide(command_line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
    return {false, GetLastError()};
  }
  // The installer goes its own way; nothing here waits for it.
  CloseHandle(started.hProcess);
  CloseHandle(started.hThread);
  return {true, 0};
}

}  // namespace zt
