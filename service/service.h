#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "faults.h"
#include "store.h"

namespace httplib {
class SSLServer;
}

namespace zentlow_service {

struct ServiceOptions {
  std::filesystem::path data_folder;
  int port = 8443;  // 0 picks a free port
  // The server's certificate and key; a private CA and certificate of the data folder when
  // not given.
  std::optional<std::filesystem::path> certificate;
  std::optional<std::filesystem::path> private_key;
  bool log_requests = false;  // one line per exchange on standard error
};

// The HTTPS server on 127.0.0.1 that answers the client's exchanges, the browser pages and
// the control interface, backed by the store of its data folder.
class Service {
 public:
  explicit Service(const ServiceOptions& options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Starts listening and returns the port. Connections queue from here on.
  int bind();
  // Serves until stop() is called.
  void run();
  void stop();

  // The CA file clients are to trust; none when the certificate was given.
  const std::optional<std::filesystem::path>& ca_certificate() const { return ca_certificate_; }
  const std::string& control_token() const { return control_token_; }

 private:
  ServiceOptions options_;
  Store store_;
  FaultInjector faults_;
  std::string control_token_;
  std::optional<std::filesystem::path> ca_certificate_;
  std::unique_ptr<httplib::SSLServer> server_;
};

}  // namespace zentlow_service
