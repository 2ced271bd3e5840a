#pragma once
// The desktop of a Windows session: probes over the window in front, idle time from the
// session's last input, and pages and folders opened through the shell.

#include <memory>
#include <string>

#include "capture/desktop.h"

namespace zt {

class windows_desktop final : public desktop {
 public:
  std::unique_ptr<grabber> create_grabber(config& settings) override;
  // 0 when the last input time cannot be read.
  double idle_seconds() override;
  // As the power notification to the Assistant window last reported it; false until one
  // arrives.
  bool display_off() override;
  // Asked of the shell in several ways in turn; false (and logged) when it refuses them all.
  bool open_url(const std::string& url) override;
  // In Explorer.
  bool open_folder(const std::string& path) override;

 protected:
  // MSAA, the child-window tree, DDE and the keyboard.
  browser_access browsers() override;
};

}  // namespace zt
