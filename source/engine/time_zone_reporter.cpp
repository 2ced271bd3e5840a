#include "engine/time_zone_reporter.h"

#include <utility>

#include "ZIRudo/network_exception.h"
#include "core/clock.h"
#include "core/debug_log.h"

namespace zt {

time_zone_reporter::time_zone_reporter(push_service& service, std::function<std::string()> read_zone_name)
    : service_(service), read_zone_name_(std::move(read_zone_name)) {}

void time_zone_reporter::post_system_timezone(const std::string& data_key) {
  if (data_key.empty()) {
    write_debug_log("[pusher:post_system_timezone] data_key not set. Will not attempt TimeZone server sync.",
                    log_level::debug);
    return;
  }
  const time_point current = now();
  const std::string name = read_zone_name_();
  // An unknown zone would reach the service as a change to an empty name.
  if (name.empty()) {
    write_debug_log("[pusher:post_system_timezone] System TimeZone unknown. Will not attempt TimeZone server sync.",
                    log_level::debug);
    return;
  }
  if (name == last_name_ && synced_) {
    write_debug_log("[pusher:post_system_timezone] System TimeZone same.", log_level::debug);
    return;
  }
  if (name != last_name_) {
    write_debug_log("[pusher:post_system_timezone] System TimeZone changed. Attempting POST to server.",
                    log_level::debug);
    start_time_ = static_cast<double>(current / 10) / 1000000.0;
    last_name_ = name;
    synced_ = false;
  } else {
    write_debug_log("[pusher:post_system_timezone] System TimeZone same, but not synced. Attempting POST to server.",
                    log_level::debug);
  }
  try {
    service_.upload_tz_event(data_key, {last_name_, start_time_});
    synced_ = true;
    write_debug_log("[pusher:post_system_timezone] System TimeZone sync successful.", log_level::network);
  } catch (const ZIRudo::Network::Exception& error) {
    write_debug_log("[pusher:post_system_timezone] Caught ZIRudo::Network::Exception: " + error.message,
                    log_level::network | log_level::errors);
    write_debug_log("[pusher:post_system_timezone] System TimeZone sync FAILED.", log_level::network);
  }
}

}  // namespace zt
