/*
 * Clamps the elapsed part of a session to at least a fiftieth of its length and drops the
 * indication once elapsed reaches the length.
 */
#include "ui/taskbar_progress.h"

namespace zt {
namespace {
// 2 %, as a divisor of the length.
constexpr std::int64_t smallest_shown_part = 50;
}  // namespace

std::optional<taskbar_progress> taskbar_progress_for(std::int64_t session_length, std::int64_t seconds_remaining) {
  if (session_length <= 0) return std::nullopt;
  std::int64_t done = session_length - seconds_remaining;
  // Length 600 with 599 left gives 1, raised to 12; a length under 50 gives a floor of 0.
  if (done < session_length / smallest_shown_part) done = session_length / smallest_shown_part;
  if (done >= session_length) return std::nullopt;
  return taskbar_progress{done, session_length};
}

}  // namespace zt
