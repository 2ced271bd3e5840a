// The browser extensions' side: WebSocket handshakes and JSON messages. A message is read
// without any but standard exceptions (the server logs those), and the client's own messages
// carry a reported address back unchanged.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "focus/extension_handshake.h"
#include "focus/extension_messages.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace messages = zt::extension_messages;

void read_message(const nlohmann::json& message) {
  const auto id = messages::message_id(message);
  if (id == messages::hello_id) {
    try {
      const messages::hello hello = messages::read_hello(message);
      const auto reply = nlohmann::json::parse(messages::hello_reply(true, hello.protocol_version));
      zt::fuzzing::require(messages::message_id(reply) == messages::hello_reply_id &&
                               reply.at("protocol_version") == hello.protocol_version,
                           "a hello reply that does not answer the hello");
    } catch (const std::exception&) {
      // Refused hellos are logged by the server.
    }
  }
  if (const auto url = messages::reported_url(message)) {
    const auto command = nlohmann::json::parse(messages::block_command(*url, "https://block/" + *url, 5));
    zt::fuzzing::require(messages::message_id(command) == messages::block_command_id &&
                             messages::reported_url(command) == *url,
                         "a block command that does not carry the address");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  zt::has_extension_query(input.ConsumeRandomLengthString(128));
  zt::is_web_page_origin(input.ConsumeRandomLengthString(64));
  const nlohmann::json message = nlohmann::json::parse(input.ConsumeRemainingBytesAsString(), nullptr, false);
  if (!message.is_discarded()) read_message(message);
  return 0;
}
