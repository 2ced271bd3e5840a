/*
 * Fills local calendar fields through localtime_s, returning false and setting errno when it
 * fails.
 */
#include "core/system_calendar.h"

#include <cerrno>

namespace zt::platform {

bool local_calendar_time(std::time_t time, std::tm& local) {
  const errno_t failure = localtime_s(&local, &time);
  if (failure != 0) errno = failure;
  return failure == 0;
}

}  // namespace zt::platform
