/*
 * Reads and writes the extension protocol's JSON with nlohmann::json. Incoming messages are sorted
 * by message_id, and their hello or address members are taken out. Replies and block commands are
 * built as objects, whose keys the library's default map-based object writes in sorted order.
 */
#include "focus/extension_messages.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zt::extension_messages {

using nlohmann::json;

std::optional<std::int64_t> message_id(const json& message) {
  if (!message.is_object()) return std::nullopt;
  const auto id = message.find("message_id");
  if (id == message.end() || !id->is_number()) return std::nullopt;
  // A float id such as 2.7 is truncated to 2, so it still selects the address report.
  if (id->is_number_float()) {
    // Converting a number beyond the integer range is undefined; no message has such an id.
    const double value = std::trunc(id->get<double>());
    constexpr double limit = 9.0e18;
    // The negated test also rejects NaN, for which both comparisons are false.
    if (!(value > -limit && value < limit)) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  return id->get<std::int64_t>();
}

hello read_hello(const json& message) {
  hello read;
  read.account_key = message.at("account_key").get<std::string>();
  const json& version = message.at("protocol_version");
  // A wider number must not wrap into a version we speak.
  if (!version.is_number_integer()) throw std::invalid_argument("\"protocol_version\" is not an integer");
  // Example: 4294967297 is an integer, but it is beyond the int32 range, so it throws instead of
  // being cast down to 1.
  const auto wide = version.get<std::int64_t>();
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
    throw std::out_of_range("\"protocol_version\" is out of range");
  }
  read.protocol_version = static_cast<std::int32_t>(wide);
  return read;
}

std::optional<std::string> reported_url(const json& message) {
  const auto url = message.find("url");
  // A missing url, or one that is not a string, gives nothing, and the server then ignores the
  // report.
  if (url == message.end() || !url->is_string()) return std::nullopt;
  return url->get<std::string>();
}

std::string hello_reply(bool valid, std::int32_t protocol_version) {
  return json{{"message_id", hello_reply_id}, {"protocol_version", protocol_version}, {"valid", valid}}.dump();
}

std::string block_command(const std::string& url, const std::string& block_url, std::int64_t seconds_left) {
  return json{{"block_url", block_url},
              {"message_id", block_command_id},
              {"stillhour_duration", seconds_left},
              {"url", url}}
      .dump();
}

}  // namespace zt::extension_messages
