#include "lifecycle/uri_commands.h"

#include "core/debug_log.h"

namespace zt {

void handle_zentlow_uri(const std::string& uri) {
  // Placeholder until sign-in and the Assistant exist: the URI is only recorded.
  write_debug_log("[handle_zentlow_uri] no handler for URI yet: " + uri, log_level::user_interface);
}

}  // namespace zt
