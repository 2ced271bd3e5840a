#pragma once
// Starting other programs from this multi-threaded process without a shell: the arguments
// reach the program as they are. The program is looked up on PATH before the fork, and the
// child does only async-signal-safe work until it executes it, with the signal mask and the
// SIGPIPE disposition the client changed for itself put back.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zt {

// Starts `arguments` (the first names the program) and does not wait for it to end. It is not
// this process's child, so it never lingers as a zombie here. False when it could not be
// started.
bool start_detached(const std::vector<std::string>& arguments);

// Runs `arguments` with its input and error output on /dev/null; what it printed when it
// exited with 0 within `timeout`, none otherwise (it is killed at the timeout).
std::optional<std::string> run_for_output(const std::vector<std::string>& arguments,
                                          std::chrono::milliseconds timeout);

}  // namespace zt
