#pragma once
// The desktop the client runs on: the platform boundary of the session. A backend creates the
// system probe, answers the questions that are not about one window (how long the user has
// been idle, whether the display is off) and opens pages and folders for the user. One
// desktop is current per process.

#include <memory>
#include <mutex>
#include <string>

#include "capture/browser_access.h"
#include "capture/grabber.h"

namespace zt {

class config;
class extension_server;
class url_blocking;

class desktop {
 public:
  virtual ~desktop() = default;

  // A new system probe over this desktop. The desktop must outlive it.
  virtual std::unique_ptr<grabber> create_grabber(config& settings) = 0;

  // Seconds since the user's last input.
  virtual double idle_seconds() = 0;

  // Whether the display is powered off.
  virtual bool display_off() = 0;

  // Whether the screen itself has gone (its display server ended, as at logout): nobody can be
  // at it any more. A record open then ends where the scan found it so, not an idle period
  // before, since the user was not idle but gone with the screen.
  virtual bool screen_gone() { return false; }

  // Shows `url` in the user's default browser; false when the desktop could not. Any thread.
  virtual bool open_url(const std::string& url) = 0;

  // Shows the folder `path` in the file manager; false when the desktop could not. Any thread.
  virtual bool open_folder(const std::string& path) = 0;

  // Lets the probes created from now on read web addresses, with the focus session's say over
  // them and the browser extensions' reports. Until then no application has a web address.
  // Both must outlive those probes. Any thread.
  void enable_web_capture(url_blocking& blocking, extension_server& extensions);

 protected:
  // The platform's ways into browser windows; none by default.
  virtual browser_access browsers() { return {}; }
  // Called by each enable_web_capture, outside its lock: the platform's chance to prepare.
  virtual void starting_web_capture() {}
  // The URL-grabber factory for a new probe; null until web capture is enabled. Any thread.
  std::unique_ptr<extended_info_grabber_factory> create_grabber_factory(config& settings);

 private:
  // Enabling and creating probes may happen on different threads.
  std::mutex web_capture_mutex_;
  url_blocking* blocking_ = nullptr;
  extension_server* extensions_ = nullptr;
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
