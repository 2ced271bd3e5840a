#pragma once
// The executable of a process by its id: from the process's own module list, or from the
// management service when the list cannot be read (the process is still starting, or it
// is protected so that only its name can be queried).

#include <windows.h>

#include <optional>
#include <string>

namespace zt {

// The full path (`want_path`) or the file name of the process's executable; empty when neither
// way knows, none when the process cannot be opened (it has ended, or it runs elevated).
std::optional<std::string> process_executable(DWORD process_id, bool want_path);

// The same, asked from the management service only.
std::string process_executable_wmi(DWORD process_id, bool want_path);

}  // namespace zt
