#pragma once
// The executable of a running process, read from /proc.

#include <string>

namespace zt {

struct process_executable {
  // The full path; empty when it cannot be read or the file was deleted since the start (the
  // path then names no file, or another one).
  std::string path;
  // The file name without its directory; from the kernel's command name when the path is
  // unknown; empty when the process is gone.
  std::string name;
};

process_executable executable_of_process(long pid);

}  // namespace zt
