#pragma once
// The simulated desktop's DDE: the server of the application in front answers as the
// scenario says; no other server runs.

#include "capture/browser_access.h"

namespace zt {

class simulated_desktop;

class simulated_dde_client final : public dde_client {
 public:
  // What a failed initialization reports (DMLERR_SYS_ERROR).
  static constexpr unsigned long initialization_error = 0x400f;

  // The desktop must outlive the client.
  explicit simulated_dde_client(simulated_desktop& desktop) : desktop_(desktop) {}

  // `service` names the application (compared without regard to case); the topic, item and
  // time-out are not looked at.
  dde_outcome request(const std::string& service, const std::string& topic, const std::string& item,
                      int timeout_ms) override;

 private:
  simulated_desktop& desktop_;
};

}  // namespace zt
