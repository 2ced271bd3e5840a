#pragma once
// The platform-neutral core of the user interface. A platform UI derives from it and supplies
// the message loop and the windows; everything runs on the main thread.

#include <memory>

#include "ui/ui_event_queue.h"

namespace zt {

class ui : public ui_event_sink {
 public:
  static constexpr int tick_interval_ms = 250;
  static constexpr int uri_poll_interval_ms = 1000;

  virtual ~ui() = default;

  // Creates what the platform shows; called once by ui_instance().
  virtual void InitInstance() {}

  // Runs on the main thread until quit() or a failing tick ends it; returns the exit code.
  virtual int run_message_loop() = 0;

  // Ends the message loop. Callable from any thread.
  virtual void quit() = 0;

  // One UI tick; 0 to continue, anything else ends the message loop with that value.
  int event_handler();

  // Hands a user global state from the service to the focus session, unless paused.
  void handle_ugs_event(const ZIRudo::Network::API::UserGlobalState& ugs);

  // Any thread: hands an event to the tick, which takes one per call of pop_event().
  void queue_event(ui_event event) override;
  ui_event pop_event();

 private:
  ui_event_queue events_;
};

// The one UI object, created as the platform's UI on first use (on the main thread, before any
// worker thread exists).
ui& ui_instance();

// Supplied by the platform backend.
std::unique_ptr<ui> create_platform_ui();

}  // namespace zt
