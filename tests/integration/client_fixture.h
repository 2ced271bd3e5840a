#pragma once
// The base of the client-against-service tests: the local service and a recording server run
// once per test process; each test gets a fresh account signed in to the settings, the network
// log level on, and any probe of the internet kept on loopback.

#include <string>

#include <gtest/gtest.h>

#include "certificates.h"
#include "config/config.h"
#include "integration/recording_server.h"
#include "integration/service_control.h"

namespace zt::testing {

// Both servers present the same certificate, issued by the CA that ZENTLOW_CA_FILE names.
struct integration_servers {
  integration_servers();
  std::string data_folder;
  // Made before the service starts, which keeps an existing CA and certificate.
  zentlow_service::GeneratedCertificates certificates;
  service_process service;
  service_control control;
  recording_server recorder;
  std::string service_host;  // "127.0.0.1:PORT"
};

integration_servers& servers();

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends the web and API hosts to the recording server instead of the service.
  void use_recording_server();

  static std::string closed_host();

  config& settings = config::instance();
  integration_servers& local = servers();
  seeded_account account;
};

}  // namespace zt::testing
