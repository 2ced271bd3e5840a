#pragma once
// The puller's way with network failures: log them under the operation's tag and go on.

#include <optional>
#include <string>

#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"

namespace zt {

// The result of `fetch`, or nothing after a network failure, which is logged as
// `tag` + " Caught ZIRudo::Network::Exception: " + its message.
template <class Fetch>
auto fetch_or_log(const std::string& tag, Fetch&& fetch) -> std::optional<decltype(fetch())> {
  try {
    return fetch();
  } catch (const ZIRudo::Network::Exception& error) {
    write_debug_log(tag + " Caught ZIRudo::Network::Exception: " + error.message,
                    log_level::network | log_level::errors);
    return std::nullopt;
  }
}

}  // namespace zt
