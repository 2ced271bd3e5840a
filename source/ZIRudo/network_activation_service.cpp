/*
 * Forwards each activation call to the network API functions; activate_silent drops the account
 * key that the API returns.
 */
#include "ZIRudo/network_activation_service.h"

#include "ZIRudo/network_api_activation.h"

namespace zt {

std::string network_activation_service::activate_enterprise(const std::string& team_key) {
  return ZIRudo::Network::API::activate_enterprise(team_key);
}

void network_activation_service::activate_silent() { ZIRudo::Network::API::activate_silent(); }

}  // namespace zt
