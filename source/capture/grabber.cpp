#include "capture/grabber.h"

#include "core/debug_log.h"

namespace zt {

grabber::grabber(config& settings) : config_(&settings) { write_debug_log("[grabber]ctor", log_level::lifetime); }

std::string probe_window_title(const std::string& window_title, const std::string& owner_title, bool owner_disabled) {
  return owner_disabled && !owner_title.empty() ? owner_title : window_title;
}

}  // namespace zt
