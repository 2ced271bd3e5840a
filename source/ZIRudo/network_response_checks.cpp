/*
 * Turns what the service sends back into exceptions: a wrong HTTP status, a failing result code in
 * the body's "c" array, or a JSON library error. parse_checked_body parses the text and then runs
 * the result-code check. That check reads "c" as [code, description], logs it together with the
 * body's error text, and maps any non-zero code to an exception type. raise_parse_error logs the
 * library error and raises ParseError in its place.
 */
#include "ZIRudo/network_response_checks.h"

#include <string>

#include "ZIRudo/network_exception.h"
#include "ZIRudo/network_log_secrets.h"
#include "core/debug_log.h"
#include "ui/string_table.h"

namespace ZIRudo::Network::API {
namespace {

// A result code that is not a non-negative integer counts as success.
std::uint64_t result_code(const nlohmann::json& value) {
  // Unsigned and non-negative signed integers are used as they are. Anything else becomes 0, so
  // "c": [-3, "x"] or ["4", "x"] raises nothing.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return 0;
}

std::string error_message(const nlohmann::json& response) {
  // "error" is looked at before "message", and the first key present wins.
  for (const char* key : {"error", "message"}) {
    if (response.contains(key)) return response.at(key).get<std::string>();
  }
  return "No error message provided in ZT response.";
}

[[noreturn]] void raise_for_result_code(std::uint64_t code, std::string message) {
  // Codes 1 to 3 give the plain Exception. Any unlisted code, 7 for example, gives the status text
  // for "status_error_invalid_ztcode" formatted with "7", then " : " and the message.
  switch (code) {
    case 1:
    case 2:
    case 3:
      throw Exception(std::move(message));
    case 4:
      throw InvalidKey(std::move(message));
    case 5:
      throw TwoFactorRequired(std::move(message));
    default:
      throw Exception(zt::format_status("status_error_invalid_ztcode", std::to_string(code)) +
                      " : " + message);
  }
}

}  // namespace

void throw_exception_if_zt_error_present(const nlohmann::json& response) {
  if (!response.is_object()) return;
  const auto result = response.find("c");
  // A body without a "c" array of at least two elements passes as success.
  if (result == response.end() || !result->is_array() || result->size() < 2) return;

  const std::uint64_t code = result_code((*result)[0]);
  const nlohmann::json& description_value = (*result)[1];
  // A description that is not text is logged as empty.
  const std::string description =
      description_value.is_string() ? description_value.get<std::string>() : std::string();
  // The message is read and logged even when the code is 0.
  std::string message = error_message(response);
  zt::write_debug_log("[API::throw_exception_if_zt_error_present] " + message + " [" +
                          std::to_string(code) + ", " + description + "]",
                      zt::log_level::network);
  if (code != 0) raise_for_result_code(code, std::move(message));
}

void validate_response_status_code(const zt::network::response& response, long expected) {
  if (response.status_code == expected) return;
  const std::string actual = std::to_string(response.status_code);
  zt::write_debug_log(
      "[API::validate_response_status_code] Received incorrect HTTP status code. Got: " + actual +
          "Expected: " + std::to_string(expected),
      zt::log_level::network | zt::log_level::errors);
  zt::write_debug_log("\tHTTP_CODE: " + actual, zt::log_level::network);
  zt::write_debug_log("\tBODY: " + zt::network::body_for_log(response.body), zt::log_level::network);
  // The status is narrowed to 32 bits for the exception.
  throw UnexpectedHTTPCode(static_cast<std::uint32_t>(response.status_code),
                           zt::status_text("status_error_invalid_response"));
}

void raise_parse_error(const char* tag, std::uint32_t level,
                       const nlohmann::json::exception& error) {
  zt::write_debug_log(std::string(tag) + " Caught nlohmann::json::exception: " + error.what(),
                      level);
  throw ParseError(zt::status_text("status_error_invalid_response"));
}

nlohmann::json parse_checked_body(const std::string& body) {
  // Invalid text raises the library's parse error before any result-code check.
  nlohmann::json parsed = nlohmann::json::parse(body);
  throw_exception_if_zt_error_present(parsed);
  return parsed;
}

}  // namespace ZIRudo::Network::API
