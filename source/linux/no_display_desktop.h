#pragma once
// The desktop of a session without an X display: nothing is in front and nobody is at the
// screen, so the scanner never starts a record (an empty desktop alone would give one endless
// "Unknown process - 0"). Pages and folders are opened as on the empty simulated desktop.

#include <memory>
#include <string>

#include "capture/desktop.h"
#include "simulated/simulated_desktop.h"

namespace zt {

class no_display_desktop final : public desktop {
 public:
  std::unique_ptr<grabber> create_grabber(config& settings) override;
  // The user counts as away from the start.
  double idle_seconds() override;
  bool display_off() override;
  bool open_url(const std::string& url) override;
  bool open_folder(const std::string& path) override;

 private:
  simulated_desktop empty_;
};

}  // namespace zt
