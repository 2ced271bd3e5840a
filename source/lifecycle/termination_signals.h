#pragma once
// Turns the system's requests to end the process (Ctrl+C, a service manager's stop, the
// terminal closing) into an orderly quit of the message loop, so that the shutdown sequence
// runs.

#include <functional>
#include <memory>

namespace zt {

class termination_signals {
 public:
  virtual ~termination_signals() = default;
};

// Keeps those requests away from every thread started from now on (the UI toolkit starts
// threads of its own before the watcher exists). Main thread, before any other thread starts.
void hold_termination_signals();

// Must be called on the main thread before any other thread starts. `on_request` runs on a
// thread of its own each time such a request arrives. From then on a write to a closed pipe or
// socket fails instead of ending the process.
std::unique_ptr<termination_signals> watch_termination_signals(std::function<void()> on_request);

}  // namespace zt
