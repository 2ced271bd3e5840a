#pragma once
// Signing this computer in to the service.

#include <string>

#include "ZIRudo/network_api_records.h"

namespace ZIRudo::Network::API {

// With an enterprise key, signs in for that team; else with user name and password (and the
// two-factor code when given); else confirms the stored account key alone.
ActivationResult perform_activate(const std::string& username, const std::string& password,
                                  const std::string& two_factor_code,
                                  const std::string& enterprise_key);
// Both return the account key.
std::string activate_enterprise(const std::string& enterprise_key);
std::string activate_silent();
// Exchanges the sign-in token that the web site handed over for the account's keys.
ActivationResult activate_with_token(const std::string& token);

}  // namespace ZIRudo::Network::API
