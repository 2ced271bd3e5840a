#pragma once
// The start and shutdown sequence of the client.

#include <memory>

#include "lifecycle/client_version.h"

namespace zt {

class daemon;
class extension_server;
class FocusManager;

// Brings the client up, runs the UI's message loop and shuts down in order. Returns the
// process exit code.
int program_main(int argc, char** argv);

// The shutdown after the message loop: joins the workers, stops the extension server (the
// websocket grabbers that the daemon keeps hold usages of their own), writes the open record
// and the lines in memory, and waits for the focus manager's tasks. No thread of these
// outlives it.
void stop_background_work(daemon& engine, extension_server& extensions, FocusManager& focus);

// The one background engine, created on first use and kept until the process exits.
std::shared_ptr<daemon> daemon_instance();

}  // namespace zt
