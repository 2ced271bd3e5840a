#include "core/process_id.h"

#include <windows.h>

namespace zt::platform {

std::uint64_t current_process_id() { return GetCurrentProcessId(); }

}  // namespace zt::platform
