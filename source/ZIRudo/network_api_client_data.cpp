#include "ZIRudo/network_api_client_data.h"

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_client_identity.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

constexpr const char* browser_support_version = "1";

std::int32_t version_part(const nlohmann::json& version, const char* name) {
  return version.at(name).get<std::int32_t>();
}

}  // namespace

ClientVersion get_released_client_version() {
  zt::write_debug_log("[API:get_released_client_version]", zt::log_level::network);
  zt::network::request request("/client_version/zev", web_host(), stored_account_key());
  add_accept_header(request);
  request.add_param("environment", "1");
  const auto response = perform_expecting(request, zt::network::method::post, 200);
  return read_checked_body(response, "[API::get_released_client_version]", service_failure_level,
                           [](const nlohmann::json& checked) {
                             const nlohmann::json& version = checked.at("current_client_version");
                             return ClientVersion{version_part(version, "major"),
                                                  version_part(version, "minor"),
                                                  version_part(version, "revision"),
                                                  version_part(version, "build")};
                           });
}

ZIRudo::DynamicStructure get_browser_support_list() {
  zt::write_debug_log("[API:get_browser_support_list]", zt::log_level::network);
  const std::string path = std::string("/api/client_browser_support?os_id=") +
                           zt::network::client_os_id +
                           "&browser_support_version=" + browser_support_version;
  zt::network::request request(path, web_host(), stored_account_key());
  add_accept_header(request);
  const auto response = perform_expecting(request, zt::network::method::get, 200);
  return with_parse_errors("[API::get_browser_support_list]", service_failure_level, [&] {
    return ZIRudo::DynamicStructure::FromJson(nlohmann::json::parse(response.body));
  });
}

ZIRudo::DynamicStructure get_config() {
  zt::write_debug_log("[API:get_config]", zt::log_level::network);
  const auto response = post_account_form("/config", api_host());
  return read_checked_body(response, "[API::get_config]", network_failure_level,
                           [](const nlohmann::json& checked) {
                             return ZIRudo::DynamicStructure::FromJson(checked.at("config"));
                           });
}

}  // namespace ZIRudo::Network::API
