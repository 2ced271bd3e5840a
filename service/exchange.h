#pragma once
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "account_store.h"

namespace zentlow_service {

// Reading requests and writing replies the way the client's exchanges need them.

// A form field of the request: a part of its multipart body, else a query or urlencoded
// parameter. Empty when absent.
std::string form_value(const httplib::Request& request, const std::string& name);
bool has_form_value(const httplib::Request& request, const std::string& name);

// The body as JSON. Answers 400 and returns nothing when it is no JSON or nests too deeply.
std::optional<nlohmann::json> read_json_body(const httplib::Request& request,
                                             httplib::Response& response);

// The device named by the common form fields ("computer_name", "os_username",
// "client_version") and the "computer[...]" fields of an activation.
Device device_from_form(const httplib::Request& request);

// The data key of an "Authorization: Bearer: KEY" header (the plain "Bearer KEY" too).
std::string bearer_key(const httplib::Request& request);

void reply_json(httplib::Response& response, int status, const nlohmann::json& body);

// 200 with {"c": [0, "ok"]} and the members of `body`.
void reply_success(httplib::Response& response, nlohmann::json body = nlohmann::json::object());

// 200 with the result-code object: the client checks the status before "c", so an error
// reported in "c" must come with 200 to reach the user as the service's message.
void reply_result(httplib::Response& response, int code, const std::string& message);

// An error status with a JSON body, for exchanges whose reply carries no "c".
void reply_error(httplib::Response& response, int status, const std::string& message);

void reply_html(httplib::Response& response, int status, const std::string& html);

}  // namespace zentlow_service
