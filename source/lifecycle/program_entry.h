#pragma once
// The start and shutdown sequence of the client.

#include <memory>

#include "lifecycle/client_version.h"

namespace zt {

class daemon;

// Brings the client up, runs the UI's message loop and shuts down in order. Returns the
// process exit code.
int program_main(int argc, char** argv);

// The one background engine, created on first use and kept until the process exits.
std::shared_ptr<daemon> daemon_instance();

}  // namespace zt
