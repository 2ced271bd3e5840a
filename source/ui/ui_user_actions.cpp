// What the user asks of the client from the Assistant page or the tray: pausing, signing out,
// and the first load of the page.

#include <algorithm>
#include <string>

#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "lifecycle/client_version.h"
#include "ui/ui.h"

namespace zt {

namespace {
// The longest pause a page can ask for (366 days), so the end time cannot overflow.
constexpr std::int64_t longest_pause_minutes = 366 * 24 * 60;
}  // namespace

void ui::on_start_pause(std::int64_t minutes) {
  minutes = std::clamp<std::int64_t>(minutes, 0, longest_pause_minutes);
  const std::string length = std::to_string(minutes);
  write_debug_log("[ui:on_start_pause] Pausing Zentlow for " + length + " minutes", log_level::errors);
  queue_pause_alert_message("Zentlow will now pause for " + length + " minutes.");
  settings_.paused_until = now() + seconds(minutes * 60);
  settings_.save();
}

void ui::on_start_pause_until_tomorrow() {
  write_debug_log("[ui:on_start_pause_until_tomorrow] Pausing Zentlow until tomorrow", log_level::errors);
  queue_pause_alert_message("Zentlow will now pause until tomorrow.");
  settings_.paused_until = midnight();
  settings_.save();
}

void ui::on_end_pause() {
  write_debug_log("[ui:on_end_pause] Unpausing Zentlow.", log_level::errors);
  settings_.paused_until = now() - seconds(1);
  settings_.save();
}

void ui::on_sign_out() {
  write_debug_log("[User Action][ui::on_sign_out] User chose to sign out.", log_level::errors);
  hide_assistant_window();
  call_service(services_.shove);
  // The service's addresses survive: they may point at a private deployment.
  const std::string web_host = settings_.url.get();
  const std::string api_host = settings_.api_url.get();
  settings_.set_defaults();
  settings_.url = web_host;
  settings_.api_url = api_host;
  settings_.save();
  inject_host_key_script();
  clear_user_interface_a();
  call_service(services_.reset_page_cache);
  clear_user_interface_b();
  ui_event reload;
  reload.type = UI_EVENT_RELOAD_ASSISTANT;
  queue_event(std::move(reload));
  show_assistant_window();
}

void ui::on_ui_ready() {
  initialized_ = true;
  settings_.last_version_launched = std::string(program_version);
  settings_.save();
  if (settings_.data_key.get().empty()) show_assistant_window();
}

}  // namespace zt
