#pragma once
// The desktop the client runs on: the platform boundary of activity capture. A backend
// creates the system probe and answers the questions that are not about one window (how long
// the user has been idle, whether the display is off). One desktop is current per process.

#include <memory>

#include "capture/grabber.h"

namespace zt {

class config;

class desktop {
 public:
  virtual ~desktop() = default;

  // A new system probe over this desktop. The desktop must outlive it.
  virtual std::unique_ptr<grabber> create_grabber(config& settings) = 0;

  // Seconds since the user's last input.
  virtual double idle_seconds() = 0;

  // Whether the display is powered off.
  virtual bool display_off() = 0;
};

// The current desktop; the platform's default until one is installed.
std::shared_ptr<desktop> current_desktop();

// Installs `replacement` (nullptr returns to the platform's default). Called at start, before
// the components that ask for the desktop exist.
void set_current_desktop(std::shared_ptr<desktop> replacement);

namespace platform {
// The desktop of the platform being built.
std::shared_ptr<desktop> default_desktop();
}  // namespace platform

}  // namespace zt
