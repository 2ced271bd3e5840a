/*
 * Follows one away period over successive idle samples: the first sample above the threshold fixes
 * its start, and the first sample below the threshold after a short enough period returns that
 * start and clears the state.
 */
#include "ui/offline_time_prompt.h"

namespace zt {

std::optional<time_point> offline_time_prompt::observe(std::int64_t idle_seconds, std::int64_t idle_time_away,
                                                       time_point now) {
  if (pending_ && idle_seconds < idle_time_away) {
    const time_point came_back_from = away_since_;
    forget();
    return came_back_from;
  }
  if (idle_seconds <= idle_time_away) return std::nullopt;
  std::int64_t away = idle_seconds;
  // Only the first sample dates the start; later ones measure from it rather than from their own
  // idle count.
  if (away_since_ == invalid_time()) {
    away_since_ = now - seconds(idle_seconds);
  } else {
    away = whole_seconds(now - away_since_);
  }
  if (away > longest_away_seconds) {
    forget();
  } else {
    pending_ = true;
  }
  return std::nullopt;
}

void offline_time_prompt::forget() {
  away_since_ = invalid_time();
  pending_ = false;
}

}  // namespace zt
