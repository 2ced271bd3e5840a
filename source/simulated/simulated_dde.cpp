/*
 * Answers a DDE request from the window in front only, following the failure its scenario names;
 * the service must match the application name of that window's process without regard to case.
 */
#include "simulated/simulated_dde.h"

#include "capture/application_naming.h"
#include "core/ascii_case.h"
#include "simulated/simulated_desktop.h"

namespace zt {

dde_outcome simulated_dde_client::request(const std::string& service, const std::string&, const std::string&, int) {
  using stage = dde_outcome::stage;
  using failure = simulated_dde_server::failure;
  return desktop_.read_foreground([&service](const simulated_window& front) -> dde_outcome {
    const std::optional<simulated_dde_server>& server = front.browser.dde;
    // Initializing is the client's own step: it fails whatever server is asked for.
    if (server && server->fails == failure::initialization) {
      return {stage::initialization_failed, initialization_error, std::string()};
    }
    // Both names are lowered in ASCII, so a difference in letter case alone never refuses.
    const bool serves = server && ascii_lower(service) == ascii_lower(application_name_of(front.process));
    // No server, or a different service, reports a failed connection, as when no server answers.
    if (!serves || server->fails == failure::connection) return {stage::connection_failed, 0, std::string()};
    if (server->fails == failure::request) return {stage::request_failed, 0, std::string()};
    // The reply is empty when the scenario gives none.
    return {stage::replied, 0, server->reply};
  });
}

}  // namespace zt
