#include "lifecycle/activation.h"

#include "ZIRudo/network_api_activation.h"
#include "ZIRudo/network_exception.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "core/secret_text.h"
#include "lifecycle/process_puller.h"
#include "ui/string_table.h"
#include "ui/ui.h"

namespace zt {

namespace {

constexpr std::uint32_t failure_level = log_level::errors | log_level::network | log_level::service;
constexpr const char* problem_caption = "Authentication Problem";
constexpr const char* persists_advice =
    " activating the assistant with Zentlow's servers. If this persists, you may need to quit and restart. If that "
    "doesn't help, please contact support.";

void store_keys(config& settings, const ZIRudo::Network::API::ActivationResult& keys) {
  write_debug_log("[ui:on_activate] account_key = " + secret_for_log(keys.account_key), log_level::user_interface | log_level::network);
  settings.account_key = keys.account_key;
  settings.save();
  write_debug_log("[ui:on_activate] data_key = " + secret_for_log(keys.data_key), log_level::user_interface | log_level::network);
  settings.data_key = keys.data_key;
  settings.save();
  // The service has just confirmed the keys: the status line and the tray follow at once
  // instead of after the workers' next check.
  settings.activated = true;
  settings.activation_check_enabled = false;
  settings.set_status(status_text("status_message_activation_success"), 0);
}

void replace_assistant_page(ui& host) {
  const ui_services& services = host.services();
  call_service(services.reset_page_cache);
  const bool cached = services.refresh_page_cache && services.refresh_page_cache();
  write_debug_log(std::string("[ui::on_activate] successfully cached ztx webview: ") + (cached ? "true" : "false"),
                  log_level::user_interface | log_level::network);
  // A successful refresh asks for the reload itself.
  if (!cached) {
    ui_event reload;
    reload.type = UI_EVENT_RELOAD_ASSISTANT;
    host.queue_event(std::move(reload));
  }
}

}  // namespace

activation_steps network_activation_steps() {
  activation_steps steps;
  steps.activate = ZIRudo::Network::API::activate_with_token;
  steps.pull_messages = [] { make_process_puller()->pull_messages(); };
  return steps;
}

void activate_with_token(ui& host, const std::string& token, const activation_steps& steps) {
  config& settings = host.settings();
  try {
    const ZIRudo::Network::API::ActivationResult keys = steps.activate(token);
    store_keys(settings, keys);
    if (!keys.after_activation_path.empty()) host.ux_open_url("https://" + settings.url.get() + keys.after_activation_path);
    if (steps.pull_messages) steps.pull_messages();
    host.inject_host_key_script();
    replace_assistant_page(host);
  } catch (const ZIRudo::Network::CurlError& error) {
    host.show_message(error.message, "Zentlow Message");
  } catch (const ZIRudo::Network::UnexpectedHTTPCode& error) {
    write_debug_log("[ui::activate_with_token] UnexpectedHTTPCode" + std::to_string(error.status_code), failure_level);
    host.show_message("There was an unexpected http error (status code: " + std::to_string(error.status_code) + ": " +
                          error.message + ")" + persists_advice,
                      problem_caption);
  } catch (const ZIRudo::Network::Exception& error) {
    write_debug_log("[ui::activate_with_token] Caught ZIRudo::Network::Exception: " + error.message, failure_level);
    host.show_message(std::string("There was an unexpected error") + persists_advice, problem_caption);
  }
}

}  // namespace zt
