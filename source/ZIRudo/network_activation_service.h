#pragma once
// The activation check's service calls, made over the network.

#include <string>

#include "config/activation_service.h"

namespace zt {

class network_activation_service : public activation_service {
 public:
  std::string activate_enterprise(const std::string& team_key) override;
  void activate_silent() override;
};

}  // namespace zt
