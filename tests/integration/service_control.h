#pragma once
// The service's loopback control interface: seeding accounts, queueing messages, setting the
// global state and injecting faults. Independent of the client's own request layer.

#include <string>

#include <nlohmann/json.hpp>

#include "integration/service_process.h"

namespace zt::testing {

struct seeded_account {
  std::string account_key;
  std::string data_key;
  std::string email;
};

class service_control {
 public:
  explicit service_control(const service_endpoints& endpoints);

  // `method` "/control/..." with a JSON body; the JSON answer. Throws unless the status is 200.
  nlohmann::json call(const std::string& method, const std::string& path,
                      const nlohmann::json& body = nullptr) const;
  // PUT of raw bytes, for installers.
  nlohmann::json put_bytes(const std::string& path, const std::string& bytes) const;

  seeded_account create_account(const nlohmann::json& details = nlohmann::json::object()) const;
  nlohmann::json account(const std::string& account_key) const;
  // Every activity row stored for the account, gathered from the listing's pages.
  nlohmann::json activities(const std::string& account_key) const;
  void add_fault(const nlohmann::json& fault) const;
  void clear_faults() const;

 private:
  nlohmann::json exchange(const std::string& method, const std::string& path,
                          const std::string& body, const char* content_type) const;

  std::string base_url_;
  std::string ca_file_;
  std::string token_;
};

}  // namespace zt::testing
