#pragma once
// The support summary of the help window: nine lines about the client's state that the user
// copies or sends to support.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/time_utils.h"

namespace zt {

class config;

// What the summary tells of the focus session, read from the focus manager.
struct focus_session_summary {
  bool running = false;  // the manager's own focus session (state 2)
  std::optional<time_point> end_time;
  std::size_t blocked_items = 0;
};

// The last browser seen, as the help window shows it.
std::string url_source_text(const std::string& last_browser_seen);

// The nine lines, each ending in "\r\n".
std::string help_info_text(const config& settings, const focus_session_summary& session, time_point now);

// The help-window step of the UI tick: it stays quiet on its first three calls, then rebuilds
// the text on every call.
class help_info_refresh {
 public:
  static constexpr int quiet_calls = 3;

  // Nothing on a quiet call; otherwise what `build` gives, or "Error setting help info" when it
  // throws (logged).
  std::optional<std::string> refresh(const std::function<std::string()>& build);

 private:
  int calls_ = 0;  // counts no further than quiet_calls
};

}  // namespace zt
