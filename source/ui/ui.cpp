/*
 * Implements the platform-neutral parts of ui: construction, the queues that worker threads use,
 * the tick entry point and the dispatch of one popped event. event_handler runs the tick steps
 * only once on_ui_ready has set initialized_, but it pops and handles one event on every tick
 * either way. It counts ticks that throw in a row, so a run of failures ends the message loop.
 * Work for the page becomes JavaScript, sent straight to the Assistant webview or queued as a
 * UI_EVENT_SEND_JS event for a later tick.
 */
#include "ui/ui.h"

#include <exception>
#include <utility>

#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "focus/focus_manager.h"
#include "ui/host_scripts.h"
#include "ui/open_web_page.h"

namespace zt {

ui::ui(config& settings, FocusManager& focus, ui_services services)
    : settings_(settings),
      focus_(focus),
      services_(std::move(services)),
      scan_fields_([this] {
        // With no connection test in this build the field reads empty, rather than calling an
        // empty std::function, which would throw std::bad_function_call.
        return services_.connection_test ? services_.connection_test() : std::string();
      }) {
  write_debug_log("[common_ui]ctor", log_level::lifetime);
}

ui::~ui() { write_debug_log("[common_ui]dtor", log_level::lifetime); }

void ui::ux_open_url(const std::string& url) { ::zt::ux_open_url(url); }

void ui::open_folder(const std::string& path) { ::zt::open_folder(path); }

void ui::set_tray_state_for_timer(const timer_display& timer) {
  set_tray_state(timer.is_timer ? TRAY_STATE_TIMER : TRAY_STATE_FOCUS_SESSION);
}

void ui::show_update_check_result() {
  // Only OK starts the release-channel update. The default ask_ok_cancel returns false, so a
  // platform without this dialog never updates from here.
  if (!ask_ok_cancel("There is an update of Zentlow available.  Click OK to apply the update and automatically "
                     "restart Zentlow.",
                     "Zentlow Update Check")) {
    return;
  }
  call_service(services_.update_from_release_channel);
}

void ui::queue_event(ui_event event) { events_.queue_event(std::move(event)); }

// The script travels as a UI_EVENT_SEND_JS event, so it reaches the webview from handle_event on
// the main thread. It shares the event queue's six slots with every other event.
void ui::queue_java_script(std::string script) {
  ui_event event;
  event.type = UI_EVENT_SEND_JS;
  event.java_script = std::move(script);
  queue_event(std::move(event));
}

ui_event ui::pop_event() { return events_.pop_event(); }

void ui::queue_alert_message(std::string text) { alerts_.queue_alert_message({std::move(text), false}); }

void ui::queue_pause_alert_message(std::string text) { alerts_.queue_alert_message({std::move(text), true}); }

int ui::event_handler() {
  try {
    write_debug_log("[ui::event_handler]Starting", log_level::user_interface);
    if (initialized_) {
      run_tick_steps();
    } else {
      write_debug_log("[ui::event_handler] UI has not been initialized, skipping UI events", log_level::errors);
    }
    // Events are popped and handled even before initialization, so events queued early are not
    // kept back for the tick steps.
    handle_event(pop_event());
    // A good tick clears the count, so only failures in a row add up.
    tick_failures_ = 0;
    return 0;
  } catch (const std::exception& error) {
    write_debug_log(std::string("[ui:event_handler] Caught std::exception: ") + error.what(), log_level::errors);
  } catch (...) {
    write_debug_log("[ui:event_handler] Caught unknown exception!", log_level::errors);
  }
  // With tick_failure_limit 10, ten failing ticks in a row still return 0; the eleventh returns
  // -1.
  if (++tick_failures_ > tick_failure_limit) {
    write_debug_log("[ui:event_handler] Error count too high, stopping thread.", log_level::errors);
    return -1;
  }
  return 0;
}

void ui::handle_event(const ui_event& event) {
  switch (event.type) {
    case UI_EVENT_FEED_UPDATED:
      send_javascript_to_assistant_webview(page_scripts::feed_updated);
      break;
    case UI_EVENT_SHOW_ASSISTANT:
      show_assistant_window();
      break;
    case UI_EVENT_SHOW_FOCUS_SESSION:
      show_assistant_window();
      send_javascript_to_assistant_webview(page_scripts::open_focus_session_window);
      break;
    case UI_EVENT_RELOAD_ASSISTANT:
      reload_assistant_window();
      break;
    case UI_EVENT_ALERT:
      // The page opens at once, while the alert waits in the alert queue for display_alerts on a
      // later tick.
      if (!event.url.empty()) ux_open_url(event.url);
      queue_alert_message(event.text);
      break;
    case UI_EVENT_MEETING:
      write_debug_log("Join Meeting: Popped Meeting Event", log_level::user3);
      // Without meeting details only the alert is queued.
      if (event.meeting) on_meeting_notification(event.meeting->first, event.meeting->second);
      queue_alert_message(event.text);
      break;
    case UI_EVENT_UGS:
      if (event.ugs) {
        handle_ugs_event(*event.ugs);
      } else {
        write_debug_log("[ui::event_handler] Received UI_EVENT_UGS with null ugs value.",
                        log_level::errors | log_level::user_interface);
      }
      break;
    case UI_EVENT_SEND_JS:
      if (event.java_script) {
        send_javascript_to_assistant_webview(*event.java_script);
      } else {
        write_debug_log("[ui::event_handler] Received UI_EVENT_SEND_JS with null javaScript value.",
                        log_level::errors | log_level::user_interface);
      }
      break;
    default:
      break;
  }
}

void ui::handle_ugs_event(const ZIRudo::Network::API::UserGlobalState& ugs) {
  // Only a running pause drops the state, not disabled logging. Neither the focus manager nor the
  // page sees a dropped state.
  if (now() < settings_.paused_until.load()) {
    write_debug_log("[ui::handle_ugs_event] Not starting Stillhour because Zentlow is paused.",
                    log_level::user_interface | log_level::network);
    return;
  }
  focus_.respondToUGS(ugs);
  const std::string script = set_global_state_script(ugs.raw_json);
  // An empty script means there is nothing to send to the page.
  if (!script.empty()) queue_java_script(script);
}

}  // namespace zt
