#pragma once
// The taskbar button's progress bar during a focus session.

#include <cstdint>
#include <optional>

namespace zt {

struct taskbar_progress {
  std::int64_t completed;
  std::int64_t total;
  bool operator==(const taskbar_progress& other) const {
    return completed == other.completed && total == other.total;
  }
};

// The progress of a session of `session_length` seconds with `seconds_remaining` left. At
// least 2 % is always shown, so the bar is visible from the start. Nothing (remove the
// indication) once the session is done, or when it has no length.
std::optional<taskbar_progress> taskbar_progress_for(std::int64_t session_length, std::int64_t seconds_remaining);

}  // namespace zt
