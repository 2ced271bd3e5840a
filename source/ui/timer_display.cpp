/*
 * Builds the per-tick timer view from a focus-manager session and serialises it for the page.
 * Elapsed and remaining seconds are clamped at 0 and stay 0 when the session lacks that time; the
 * clock text shows elapsed for a timer and remaining otherwise.
 */
#include "ui/timer_display.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

namespace zt {

std::optional<timer_display> make_timer_display(const FocusManager::session& session, time_point now) {
  if (session.state != FocusManager::state_focus_session) return std::nullopt;
  timer_display timer;
  timer.is_timer = session.is_timer;
  timer.kind = session.is_timer ? "timer" : "focus_session";
  if (session.start_time) timer.seconds_since_start = std::max<std::int64_t>(0, whole_seconds(now - *session.start_time));
  if (session.end_time) timer.seconds_remaining = std::max<std::int64_t>(0, whole_seconds(*session.end_time - now));
  timer.display = timer_clock_text(session.is_timer ? timer.seconds_since_start : timer.seconds_remaining);
  const std::int64_t total = timer.seconds_since_start + timer.seconds_remaining;
  // Elapsed over elapsed plus remaining: 900 s in with 2700 s left gives 0.25; a timer or a zero
  // total keeps 0.
  if (!session.is_timer && total > 0) {
    timer.percent_complete = static_cast<double>(timer.seconds_since_start) / static_cast<double>(total);
  }
  return timer;
}

std::string timer_clock_text(std::int64_t total_seconds) {
  const auto two_digits = [](std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  // Negative input shows as 00:00:00; 3725 gives 01:02:05 and 360000 gives 100:00:00.
  total_seconds = std::max<std::int64_t>(0, total_seconds);
  return two_digits(total_seconds / 3600) + ":" + two_digits(total_seconds / 60 % 60) + ":" +
         two_digits(total_seconds % 60);
}

std::string timer_tick_json(const timer_display& timer) {
  // nlohmann::json objects keep their members sorted by name.
  const nlohmann::json object = {{"kind", timer.kind},
                                 {"display", timer.display},
                                 {"secondsRemaining", timer.seconds_remaining},
                                 {"secondsSinceStart", timer.seconds_since_start},
                                 {"percentComplete", timer.percent_complete}};
  // With no indent argument, dump() writes the object on one line without spaces.
  return object.dump();
}

}  // namespace zt
