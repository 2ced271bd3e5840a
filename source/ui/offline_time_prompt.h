#pragma once
// Notices the user coming back from time away from the computer, so the Assistant can offer
// to record it. Periods of four hours or more are not offered.

#include <cstdint>
#include <optional>

#include "core/time_utils.h"

namespace zt {

class offline_time_prompt {
 public:
  // Longest away period still offered.
  static constexpr std::int64_t longest_away_seconds = 14399;

  // One observation of the idle time against the configured threshold. When the user has
  // just come back from a period worth offering: its start.
  std::optional<time_point> observe(std::int64_t idle_seconds, std::int64_t idle_time_away, time_point now);

 private:
  void forget();

  time_point away_since_ = invalid_time();
  bool pending_ = false;
};

}  // namespace zt
