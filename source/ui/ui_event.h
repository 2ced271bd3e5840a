#pragma once
// One event that a worker thread hands to the user interface, and the interface through which
// it is handed over.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "ZIRudo/network_api_records.h"

namespace zt {

// The numbers appear in the queue's log lines.
constexpr std::int32_t UI_EVENT_FEED_UPDATED = 0;
constexpr std::int32_t UI_EVENT_SHOW_ASSISTANT = 1;
constexpr std::int32_t UI_EVENT_SHOW_FOCUS_SESSION = 2;
constexpr std::int32_t UI_EVENT_RELOAD_ASSISTANT = 3;
constexpr std::int32_t UI_EVENT_ALERT = 4;
constexpr std::int32_t UI_EVENT_MEETING = 5;
constexpr std::int32_t UI_EVENT_UGS = 6;
constexpr std::int32_t UI_EVENT_SEND_JS = 7;
constexpr std::int32_t UI_EVENT_NONE = 8;

struct ui_event {
  std::int32_t type = UI_EVENT_NONE;
  std::string url;   // UI_EVENT_ALERT: a page to open before the alert; empty for none
  std::string text;  // UI_EVENT_ALERT, UI_EVENT_MEETING: the alert text
  std::optional<std::string> java_script;                              // UI_EVENT_SEND_JS
  std::optional<ZIRudo::Network::API::UserGlobalState> ugs;            // UI_EVENT_UGS
  std::optional<std::pair<std::string, std::string>> meeting;          // expiry time, meeting address
};

// Where worker threads put UI events. Callable from any thread.
class ui_event_sink {
 public:
  virtual ~ui_event_sink() = default;
  virtual void queue_event(ui_event event) = 0;
};

}  // namespace zt
