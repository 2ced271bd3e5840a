#pragma once
// The desktop of an X11 session: probes over the server's windows, idle time from the
// screen-saver extension, the display's power state from DPMS, and browser windows through
// AT-SPI (switched on for the session when web capture starts).

#include <memory>
#include <mutex>
#include <string>

#include "capture/desktop.h"
#include "linux/answer_kept_once.h"
#include "linux/default_handler_launcher.h"

namespace zt {

class accessibility_tree;
class x11_connection;

class x11_desktop final : public desktop {
 public:
  explicit x11_desktop(std::shared_ptr<x11_connection> connection);

  std::unique_ptr<grabber> create_grabber(config& settings) override;
  // 0 when the server cannot say; once the server is gone, nobody is at its screen.
  double idle_seconds() override;
  // True while DPMS has the monitor in standby, suspend or off, or the screen saver shows.
  bool display_off() override;
  // Once the X server has gone.
  bool screen_gone() override;
  // With the desktop's default handler (see default_handler_launcher).
  bool open_url(const std::string& url) override;
  bool open_folder(const std::string& path) override;

 protected:
  // The accessibility tree and the XTEST keyboard.
  browser_access browsers() override;
  // Switches accessibility on for the session, once.
  void starting_web_capture() override;

 private:
  struct screen_state {
    double idle_seconds = 0;
    bool display_off = false;
  };
  // Idle time and display state in one round trip.
  screen_state read_screen();

  std::shared_ptr<x11_connection> connection_;
  // The scanner asks for the idle time and then the display state, back to back, each scan.
  answer_kept_once<bool> display_off_with_idle_;
  const default_handler_launcher handler_;
  std::shared_ptr<accessibility_tree> accessibility_;
  std::once_flag accessibility_switch_;
};

}  // namespace zt
