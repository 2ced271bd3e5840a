#pragma once
// The two service calls that the activation check makes. The network layer implements them;
// tests supply their own. Failures are raised as ZIRudo::Network exceptions.

#include <string>

namespace zt {

class activation_service {
 public:
  virtual ~activation_service() = default;
  // Registers this computer with the enterprise team key; returns the new account key.
  virtual std::string activate_enterprise(const std::string& team_key) = 0;
  // Confirms the stored account key for this computer.
  virtual void activate_silent() = 0;
};

}  // namespace zt
