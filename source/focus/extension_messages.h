#pragma once
// The JSON messages between the client and the browser extensions. The client writes its
// messages compactly with their keys in ascending order.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zt::extension_messages {

// message_id of each message.
constexpr std::int64_t hello_id = 0;          // extension to client
constexpr std::int64_t hello_reply_id = 1;    // client to extension
constexpr std::int64_t address_report_id = 2;  // extension to client
constexpr std::int64_t block_command_id = 3;  // client to extension

// The message_id of an object with a numeric "message_id"; nothing for any other value.
std::optional<std::int64_t> message_id(const nlohmann::json& message);

struct hello {
  std::string account_key;
  std::int32_t protocol_version = 0;
};
// Throws a standard exception when "account_key" is not a string or "protocol_version" not a
// 32-bit integer, missing members included.
hello read_hello(const nlohmann::json& message);

// The reported address, when "url" is a string.
std::optional<std::string> reported_url(const nlohmann::json& message);

std::string hello_reply(bool valid, std::int32_t protocol_version);
std::string block_command(const std::string& url, const std::string& block_url, std::int64_t seconds_left);

}  // namespace zt::extension_messages
