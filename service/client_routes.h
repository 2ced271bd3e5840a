#pragma once
#include <httplib.h>

#include <string>

namespace zentlow_service {

class FaultInjector;

// Registers the handlers of the exchanges that clients and browsers make; every one of them
// first lets the fault injector have its say.
class ClientRoutes {
 public:
  ClientRoutes(httplib::Server& server, FaultInjector& faults) : server_(server), faults_(faults) {}

  void get(const std::string& pattern, httplib::Server::Handler handler);
  void post(const std::string& pattern, httplib::Server::Handler handler);

 private:
  httplib::Server::Handler behind_faults(httplib::Server::Handler handler);

  httplib::Server& server_;
  FaultInjector& faults_;
};

}  // namespace zentlow_service
