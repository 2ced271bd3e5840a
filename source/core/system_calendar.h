#pragma once
// The C library's conversion to local calendar time, in the form that is safe to call from
// several threads on each platform.

#include <ctime>

namespace zt::platform {

// False when the time cannot be converted; errno then says why.
bool local_calendar_time(std::time_t time, std::tm& local);

}  // namespace zt::platform
