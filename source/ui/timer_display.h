#pragma once
// What the Assistant and the tray show of a running focus session or timer, derived once per
// UI tick from the focus manager.

#include <cstdint>
#include <optional>
#include <string>

#include "core/time_utils.h"
#include "focus/focus_manager.h"

namespace zt {

struct timer_display {
  bool is_timer = false;
  std::string kind;     // "timer" or "focus_session"
  std::string display;  // "HH:MM:SS": time since the start for a timer, time left otherwise
  std::int64_t seconds_remaining = 0;
  std::int64_t seconds_since_start = 0;
  double percent_complete = 0;  // a fraction, 0 to 1; always 0 for a timer
};

// Absent unless `session` is a focus session (state 2).
std::optional<timer_display> make_timer_display(const FocusManager::session& session, time_point now);

// "HH:MM:SS" of `total_seconds`; hours beyond 99 take more digits.
std::string timer_clock_text(std::int64_t total_seconds);

// The page's timer object: members in alphabetical order, written compactly.
std::string timer_tick_json(const timer_display& timer);

}  // namespace zt
