/*
 * Builds the shared service, its control client and a recording server once, then prepares each
 * client test against them. The certificates are generated before the service starts and handed to
 * the recording server, so both present one certificate, and the constructor exports the service's
 * CA file for the network layer. Each test resets the debug log, signs in a new account, points
 * the web and API hosts at the service and sends probes to a closed loopback port.
 */
#include "integration/client_fixture.h"

#include <cstdlib>

#include "ZIRudo/connectivity_probe.h"
#include "ZIRudo/network_trust.h"
#include "core/debug_log.h"
#include "support/loopback_http_listener.h"
#include "support/test_environment.h"

namespace zt::testing {

integration_servers::integration_servers()
    : data_folder(make_scratch_folder("service")),
      certificates(zentlow_service::ensure_certificates(data_folder)),
      service(ZENTLOW_SERVICE_BINARY, data_folder),
      control(service.endpoints()),
      recorder(certificates.certificate, certificates.private_key),
      service_host("127.0.0.1:" + std::to_string(service.endpoints().port)) {
  // Overwrite is on, so this path replaces any inherited value. Tests that unset or change the
  // variable put this path back afterwards.
  setenv(network::extra_ca_file_variable, service.endpoints().ca_file.c_str(), 1);
}

integration_servers& servers() {
  // A function-local static is built on first use, so the service starts once per test process
  // rather than once per test.
  static integration_servers instance;
  return instance;
}

void ClientTest::SetUp() {
  reset_debug_log();
  settings.debug_log_level = log_level::errors | log_level::network;
  settings.url.set(local.service_host);
  settings.api_url.set(local.service_host);
  settings.corporate_network_workaround = false;
  // The recorder is shared by every test, so canned answers and requests from earlier tests are
  // dropped here.
  local.recorder.reset();
  account = local.control.create_account();
  settings.account_key.set(account.account_key);
  settings.data_key.set(account.data_key);
  // Any failure that asks the probe must stay on this machine.
  setenv(network::probe_url_variable, ("http://" + closed_host() + "/").c_str(), 1);
}

// Faults added through the control client stay on the service until cleared, and would otherwise
// break later tests.
void ClientTest::TearDown() { local.control.clear_faults(); }

void ClientTest::use_recording_server() {
  settings.url.set(local.recorder.host());
  settings.api_url.set(local.recorder.host());
}

std::string ClientTest::closed_host() {
  return "127.0.0.1:" + std::to_string(closed_loopback_port());
}

}  // namespace zt::testing
