#include "lifecycle/update_check.h"

#include "ZIRudo/network_api_client_data.h"
#include "ZIRudo/network_exception.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "lifecycle/client_version.h"
#include "ui/string_table.h"

namespace zt {
namespace {

bool check_due(const config& settings, time_point current) {
  const time_point last = settings.last_update_check;
  // A last check in the future means the clock was set back; waiting for that date could
  // stop updates for years.
  return last > current || last < current - update_check_interval;
}

}  // namespace

released_version_source network_released_version() { return ZIRudo::Network::API::get_released_client_version; }

bool check_for_updates(config& settings, const std::function<void()>& offer,
                       const released_version_source& released_version) {
  const time_point current = now();
  if (!settings.check_updates || !check_due(settings, current)) return false;
  settings.last_update_check = current;
  settings.save();

  try {
    const ZIRudo::Network::API::ClientVersion released = released_version();
    write_debug_log("[ui:check_for_updates] latest version = " + version_text(released),
                    log_level::user_interface | log_level::network);
    if (is_newer_than_own(released)) offer();
    return true;
  } catch (const ZIRudo::Network::Exception&) {
    write_debug_log("[ui::check_for_updates] Caught ZIRudo::Network::Exception",
                    log_level::service | log_level::network | log_level::errors);
    settings.set_status(status_text("status_error_invalid_response"), 1);
    return false;
  }
}

}  // namespace zt
