#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace zentlow_service {

// Arrays and objects nested deeper than this are refused: copying, comparing and writing a
// JSON value recurse once per level, so a body nested 100000 deep would overflow the stack of
// the server thread and end the whole service. No exchange needs more than a handful.
constexpr std::size_t kMaxJsonDepth = 128;

struct JsonBodyError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The request body as JSON. Throws JsonBodyError, with a message fit for a 400 reply, when it
// is no JSON or nests deeper than kMaxJsonDepth.
nlohmann::json parse_json_body(const std::string& body);

}  // namespace zentlow_service
