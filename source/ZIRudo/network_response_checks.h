#pragma once
// The checks every service operation applies to a response, and the rule that turns JSON
// library errors into ParseError.

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_response.h"

namespace ZIRudo::Network::API {

// Raises the exception that the body's result-code object "c" calls for, or returns. A present
// "error" or "message" that is not a text lets the JSON library's exception through.
void throw_exception_if_zt_error_present(const nlohmann::json& response);

// Raises UnexpectedHTTPCode unless the response has the expected HTTP status.
void validate_response_status_code(const zt::network::response& response, long expected);

// Logs the JSON library's error under `tag` at `level` and raises ParseError.
[[noreturn]] void raise_parse_error(const char* tag, std::uint32_t level,
                                    const nlohmann::json::exception& error);

// Runs `body`; a JSON library error inside it ends as ParseError, logged under `tag` (the
// operation's bracketed tag, for example "[API::get_config]").
template <class Body>
auto with_parse_errors(const char* tag, std::uint32_t level, Body&& body)
    -> decltype(std::forward<Body>(body)()) {
  try {
    return std::forward<Body>(body)();
  } catch (const nlohmann::json::exception& error) {
    raise_parse_error(tag, level, error);
  }
}

// Parses the body and raises the exception its result-code object calls for. JSON library
// errors pass through for the operation to turn into ParseError.
nlohmann::json parse_checked_body(const std::string& body);

// parse_checked_body, then `read` on the result; a JSON library error in either ends as
// ParseError, logged under `failure_tag` at `failure_level`.
template <class Read>
auto read_checked_body(const std::string& body, const char* failure_tag, std::uint32_t failure_level, Read&& read) {
  return with_parse_errors(failure_tag, failure_level, [&] { return read(parse_checked_body(body)); });
}

}  // namespace ZIRudo::Network::API
