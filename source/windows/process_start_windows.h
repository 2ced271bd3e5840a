#pragma once
// Starting a program without waiting for it.

#include <string>

#include "lifecycle/platform_updater.h"

namespace zt {

// Runs `command_line` (UTF-8) exactly as written: no application name, no inherited handles,
// no creation flags, the default start-up information.
process_start start_windows_process(const std::string& command_line);

}  // namespace zt
