/*
 * Registers GET and POST handlers on the server, each wrapped so that the fault injector sees the
 * request first and can answer it in place of the handler.
 */
#include "client_routes.h"

#include "faults.h"

namespace zentlow_service {

httplib::Server::Handler ClientRoutes::behind_faults(httplib::Server::Handler handler) {
  // The handler outlives this registrar: it keeps the injector, not `this`.
  return [&faults = faults_, handler = std::move(handler)](const httplib::Request& request,
                                                           httplib::Response& response) {
    // A true result skips the real handler entirely.
    if (!faults.intercept(request, response)) {
      handler(request, response);
    }
  };
}

void ClientRoutes::get(const std::string& pattern, httplib::Server::Handler handler) {
  server_.Get(pattern, behind_faults(std::move(handler)));
}

void ClientRoutes::post(const std::string& pattern, httplib::Server::Handler handler) {
  server_.Post(pattern, behind_faults(std::move(handler)));
}

}  // namespace zentlow_service
