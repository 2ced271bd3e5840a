#include "core/system_calendar.h"

namespace zt::platform {

bool local_calendar_time(std::time_t time, std::tm& local) { return localtime_r(&time, &local) != nullptr; }

}  // namespace zt::platform
