// Every reader of the service's replies: the first byte picks the reader, the rest is the
// body. A reader either returns or raises one of the network exceptions the operations hand
// to their callers; no other exception may leave it.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <string>

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_api_replies.h"
#include "ZIRudo/network_exception.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace api = ZIRudo::Network::API;

const std::function<void(const std::string&)> readers[] = {
    [](const std::string& body) { api::read_messages_reply(body); },
    [](const std::string& body) { api::read_alerts_reply(body); },
    [](const std::string& body) { api::read_web_notifications_reply(body); },
    [](const std::string& body) { api::read_user_global_states_reply(body); },
    [](const std::string& body) { api::read_block_list_reply(body); },
    [](const std::string& body) { api::read_client_version_reply(body); },
    [](const std::string& body) { api::read_browser_support_reply(body); },
    [](const std::string& body) { api::read_config_reply(body); },
    [](const std::string& body) { api::read_activation_reply(body, true); },
    [](const std::string& body) { api::read_activation_reply(body, false); },
    // The replies read for their result code alone (uploads, the Assistant page's posts).
    [](const std::string& body) {
      api::with_parse_errors("[fuzz]", api::network_failure_level, [&] { api::parse_checked_body(body); });
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& read = readers[data[0] % std::size(readers)];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    read(body);
  } catch (const ZIRudo::Network::Exception&) {
    // What the operations promise their callers.
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    zt::fuzzing::require(false, "a reply reader let another exception through");
  }
  return 0;
}
