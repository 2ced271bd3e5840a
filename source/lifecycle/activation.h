#pragma once
// Signing this computer in with the token the service's web site hands over through a
// zentlow://activate URI.

#include <functional>
#include <string>

#include "ZIRudo/network_api_records.h"

namespace zt {

class ui;

struct activation_steps {
  // The service's exchange of the token for the account's keys; raises the
  // ZIRudo::Network exceptions.
  std::function<ZIRudo::Network::API::ActivationResult(const std::string& token)> activate;
  // Pulls the service's messages at once.
  std::function<void()> pull_messages;
};

// The service's exchange and a puller of this process.
activation_steps network_activation_steps();

// Stores the keys the service gives for `token`, opens the page it names, pulls its messages
// and replaces the Assistant page with this account's. A failure is shown in a message box
// and leaves the stored keys as they were. Main thread; waits for the service.
void activate_with_token(ui& host, const std::string& token, const activation_steps& steps = network_activation_steps());

}  // namespace zt
