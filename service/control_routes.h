#pragma once
#include <httplib.h>

#include <string>

namespace zentlow_service {

class FaultInjector;
class Store;

// The control interface for tests and operators under "/control/": requests from loopback
// addresses that carry the header "X-Control-Token" with the service's control token.
void register_control_routes(httplib::Server& server, Store& store, FaultInjector& faults,
                             const std::string& control_token);

}  // namespace zentlow_service
