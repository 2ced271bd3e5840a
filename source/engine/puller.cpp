/*
 * Turns the service's replies into settings changes and UI events. pull_messages fetches the
 * pending message codes together with the user global state, queues that state as a UGS event and
 * dispatches each code through act_on. act_on pulls alerts, reloads the config, or hands work to
 * the optional followups. Network failures are logged through fetch_or_log and the operation
 * returns with nothing queued; pull_config catches them itself and logs only the message. Any
 * other exception reaches the caller, where the daemon's loop counts it as a failure.
 */
#include "engine/puller.h"

#include <string>
#include <utility>

#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "engine/default_idle_activities.h"
#include "engine/network_failures.h"

namespace zt {
namespace {

ui_event ugs_event(ZIRudo::Network::API::UserGlobalState state) {
  ui_event event;
  event.type = UI_EVENT_UGS;
  event.ugs = std::move(state);
  return event;
}

}  // namespace

puller::puller(config& settings, ui_event_sink& events, pull_service& service, puller_followups followups)
    : settings_(settings), events_(events), service_(service), followups_(std::move(followups)) {}

void puller::pull_messages() {
  write_debug_log("[puller:pull_messages]", log_level::network);
  // On a network failure nothing is queued and no message is acted on.
  auto result = fetch_or_log("[puller::pull_messages]", [this] { return service_.get_messages(); });
  if (!result) return;
  // The global state is queued before any message is acted on, so the UI receives it first.
  events_.queue_event(ugs_event(std::move(result->global_state)));
  write_debug_log("[puller::pull_messages] Received UGS in messages", log_level::network);
  write_debug_log("[puller::pull_messages] got " + std::to_string(result->messages.size()) + " messages",
                  log_level::network);
  for (std::size_t i = 0; i < result->messages.size(); ++i) {
    write_debug_log("[puller::pull_messages] message: " + std::to_string(i) + " => " +
                        std::to_string(result->messages[i]),
                    log_level::network);
    act_on(result->messages[i]);
  }
}

// Codes 3 and 4 share one branch, and only code 4 passes true to update_client. Codes without a
// case are ignored. A followup that was not supplied is skipped.
void puller::act_on(std::int32_t code) {
  switch (code) {
    case 1:
      pull_alerts();
      break;
    case 2:
      pull_config();
      break;
    case 3:
    case 4:
      write_debug_log(code == 3 ? "[puller:update_client]" : "[puller:update_client_beta]", log_level::network);
      if (followups_.update_client) followups_.update_client(code == 4);
      break;
    case 5:
      if (followups_.refresh_block_list) followups_.refresh_block_list();
      break;
    case 7:
      // The flag is set before the feed event is queued, so the UI sees the unread feed when it
      // handles that event.
      settings_.unread_feed = true;
      update_assistant_feed();
      pull_and_alert_unread_web_notifications();
      break;
    default:
      break;
  }
}

void puller::pull_config() {
  try {
    const ZIRudo::DynamicStructure received = service_.get_config();
    // The settings are saved only after load returns, so a failed load leaves the saved file
    // unchanged.
    settings_.load(received);
    settings_.save();
  } catch (const ZIRudo::Network::Exception& error) {
    write_debug_log(error.message, log_level::network | log_level::errors);
  }
}

void puller::pull_alerts() {
  write_debug_log("[puller::pull_alerts]", log_level::network);
  const auto result = fetch_or_log("[puller::pull_alerts]", [this] { return service_.get_alerts(); });
  if (!result) return;
  // One alert event is queued per alert, in the order the service returned them.
  for (const ZIRudo::Network::API::Alert& alert : result->alerts) {
    ui_event event;
    event.type = UI_EVENT_ALERT;
    event.url = alert.url;
    event.text = alert.message;
    events_.queue_event(std::move(event));
    write_debug_log("[puller::pull_alerts] Found standard alert: " + alert.message + " url: " + alert.url,
                    log_level::network);
  }
}

void puller::update_assistant_feed() {
  write_debug_log("[puller:update_assistant_feed]", log_level::network);
  ui_event event;
  event.type = UI_EVENT_FEED_UPDATED;
  events_.queue_event(std::move(event));
  write_debug_log("[puller::update_assistant_feed] Sent update assistant webview event to ui", log_level::network);
}

void puller::pull_and_queue_user_global_state() {
  write_debug_log("[puller:pull_and_queue_user_global_state]", log_level::network);
  const std::string data_key = settings_.data_key.get();
  // Without a data key no request is made and no event is queued.
  if (data_key.empty()) return;
  auto state = fetch_or_log("[puller::pull_and_queue_user_global_state]",
                            [&] { return service_.get_user_global_state(data_key); });
  if (!state) return;
  events_.queue_event(ugs_event(std::move(*state)));
  write_debug_log("[puller::pull_and_queue_user_global_state] Received UGS", log_level::network);
}

void puller::update_idle_activity_list() {
  // Only an empty list is filled; a list already set from the service's settings is kept as it is.
  if (!settings_.idle_activities.get().empty()) return;
  write_debug_log("[puller:update_idle_activity_list - starting to update list.", log_level::network);
  settings_.idle_activities.set(default_idle_activities());
}

}  // namespace zt
