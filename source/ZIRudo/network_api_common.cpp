/*
 * Reads the hosts and the account key from the settings on every call, so a changed setting
 * applies to the next request. The exchange helpers perform a request and then pass the response
 * to validate_response_status_code. If that check raises, the caller leaves before any body is
 * read.
 */
#include "ZIRudo/network_api_common.h"

#include "ZIRudo/network_response_checks.h"
#include "config/config.h"

namespace ZIRudo::Network::API {

std::string web_host() { return zt::config::instance().url.get(); }

std::string api_host() {
  std::string host = zt::config::instance().api_url.get();
  // For example, an empty api_url with url set sends API requests to the url host.
  return host.empty() ? web_host() : host;
}

std::string stored_account_key() { return zt::config::instance().account_key.get(); }

void add_accept_header(zt::network::request& request) {
  request.add_header("Accept", "application/json");
}

void add_json_content_header(zt::network::request& request) {
  request.add_header("Content-Type", "application/json");
}

void add_json_content_utf8_header(zt::network::request& request) {
  request.add_header("Content-Type", "application/json; charset=utf-8");
}

void add_bearer_header(zt::network::request& request, const std::string& data_key) {
  request.add_header("Authorization", "Bearer: " + data_key);
}

std::string compact_json(const nlohmann::json& value) {
  // An indent of -1 gives the single-line form, and the replace handler substitutes invalid UTF-8
  // instead of throwing.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

zt::network::response post_account_form(const char* path, const std::string& host) {
  zt::network::request request(path, host, stored_account_key());
  add_accept_header(request);
  return perform_expecting(request, zt::network::method::post, 200);
}

zt::network::response perform_expecting(zt::network::request& request, zt::network::method how,
                                        long expected_status) {
  zt::network::response response = request.perform(how);
  // The status is checked before the response is returned, so callers only ever receive a response
  // with the expected status.
  validate_response_status_code(response, expected_status);
  return response;
}

void download_expecting(zt::network::request& request, const std::string& output_path,
                        long expected_status) {
  validate_response_status_code(request.perform_download_request(output_path), expected_status);
}

}  // namespace ZIRudo::Network::API
