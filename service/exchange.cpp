/*
 * Holds the request helpers shared by the handlers. They read form fields whether sent as
 * multipart parts or as plain parameters, parse JSON bodies, build a Device from the common form
 * fields, extract the bearer key, and write JSON or HTML replies. Client exchanges report their
 * outcome in a "c" pair of code and message alongside the HTTP status.
 */
#include "exchange.h"

#include "json_body.h"
#include "result_codes.h"

namespace zentlow_service {

using nlohmann::json;

std::string form_value(const httplib::Request& request, const std::string& name) {
  // A multipart part of that name wins over a query or urlencoded parameter.
  if (request.has_file(name)) {
    return request.get_file_value(name).content;
  }
  return request.get_param_value(name);
}

bool has_form_value(const httplib::Request& request, const std::string& name) {
  return request.has_file(name) || request.has_param(name);
}

// A body that fails to parse is answered with 400 here, so callers only have to return on nothing.
std::optional<json> read_json_body(const httplib::Request& request, httplib::Response& response) {
  try {
    return parse_json_body(request.body);
  } catch (const JsonBodyError& error) {
    reply_error(response, 400, error.what());
    return std::nullopt;
  }
}

Device device_from_form(const httplib::Request& request) {
  return Device{
      form_value(request, "computer_name"),   form_value(request, "os_username"),
      form_value(request, "computer[brand]"), form_value(request, "computer[make]"),
      form_value(request, "computer[model]"), form_value(request, "computer[platform_version]"),
      form_value(request, "client_version")};
}

// Accepts both "Bearer abc" and "Bearer: abc", each giving "abc"; a header with any other scheme
// gives an empty key.
std::string bearer_key(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  const std::string scheme = "Bearer";
  if (header.compare(0, scheme.size(), scheme) != 0) {
    return {};
  }
  auto start = scheme.size();
  if (start < header.size() && header[start] == ':') {
    ++start;
  }
  start = header.find_first_not_of(' ', start);
  return start == std::string::npos ? std::string() : header.substr(start);
}

void reply_json(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void reply_success(httplib::Response& response, json body) {
  // Any "c" the caller put in the body is overwritten.
  body["c"] = json::array({kSuccess, "ok"});
  reply_json(response, 200, body);
}

// The outcome is carried in "c" while the HTTP status stays 200, so clients must read the code to
// see a failure.
void reply_result(httplib::Response& response, int code, const std::string& message) {
  reply_json(response, 200, json{{"c", json::array({code, message})}, {"error", message}});
}

void reply_error(httplib::Response& response, int status, const std::string& message) {
  reply_json(response, status, json{{"error", message}});
}

void reply_html(httplib::Response& response, int status, const std::string& html) {
  response.status = status;
  response.set_content(html, "text/html; charset=utf-8");
}

}  // namespace zentlow_service
