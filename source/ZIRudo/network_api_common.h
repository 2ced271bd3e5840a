#pragma once
// What the service operations share: the hosts and credentials from the settings, the standard
// headers, and the perform-then-check course of every exchange.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_request.h"
#include "ZIRudo/network_response.h"
#include "ZIRudo/network_response_checks.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {

// Levels of the operations' JSON failure lines.
inline constexpr std::uint32_t network_failure_level = zt::log_level::network | zt::log_level::errors;
inline constexpr std::uint32_t service_failure_level = network_failure_level | zt::log_level::service;

// The setting "url".
std::string web_host();
// The setting "api_url", or "url" when that is empty.
std::string api_host();
// The setting "account_key", which every request carries in its form.
std::string stored_account_key();

void add_accept_header(zt::network::request& request);
void add_json_content_header(zt::network::request& request);
void add_json_content_utf8_header(zt::network::request& request);
// "Authorization: Bearer: " + the data key, as the service expects it.
void add_bearer_header(zt::network::request& request, const std::string& data_key);

// `value` as the compact JSON text that request bodies carry. Invalid UTF-8 in a text is
// replaced rather than thrown about: a body must never fail to be written.
std::string compact_json(const nlohmann::json& value);

// A POST of the common form with the Accept header to `path` on `host`, answered with 200.
zt::network::response post_account_form(const char* path, const std::string& host);

// Performs the request and checks its HTTP status: CurlError or UnexpectedHTTPCode.
zt::network::response perform_expecting(zt::network::request& request, zt::network::method how,
                                        long expected_status);
// As above, writing the body to `output_path`.
void download_expecting(zt::network::request& request, const std::string& output_path,
                        long expected_status);

}  // namespace ZIRudo::Network::API
