/*
 * Fetches client-facing data from the service. The released version comes back as a typed record,
 * and the browser support list and the pushed settings come back as dynamic structures. Each
 * request carries the stored account key and must be answered with 200.
 */
#include "ZIRudo/network_api_client_data.h"

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_api_replies.h"
#include "ZIRudo/network_client_identity.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

constexpr const char* browser_support_version = "1";

}  // namespace

ClientVersion get_released_client_version() {
  zt::write_debug_log("[API:get_released_client_version]", zt::log_level::network);
  zt::network::request request("/client_version/zev", web_host(), stored_account_key());
  add_accept_header(request);
  request.add_param("environment", "1");
  const auto response = perform_expecting(request, zt::network::method::post, 200);
  return read_client_version_reply(response.body);
}

ZIRudo::DynamicStructure get_browser_support_list() {
  zt::write_debug_log("[API:get_browser_support_list]", zt::log_level::network);
  // This GET carries its options in the query string built into the path, not as form parameters.
  const std::string path = std::string("/api/client_browser_support?os_id=") +
                           zt::network::client_os_id +
                           "&browser_support_version=" + browser_support_version;
  zt::network::request request(path, web_host(), stored_account_key());
  add_accept_header(request);
  const auto response = perform_expecting(request, zt::network::method::get, 200);
  return read_browser_support_reply(response.body);
}

ZIRudo::DynamicStructure get_config() {
  zt::write_debug_log("[API:get_config]", zt::log_level::network);
  // Unlike the other two calls, the settings come from the API host, which falls back to the web
  // host.
  const auto response = post_account_form("/config", api_host());
  return read_config_reply(response.body);
}

}  // namespace ZIRudo::Network::API
