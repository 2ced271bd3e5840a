/*
 * Returns the calling thread's Windows id, widened to 64 bits.
 */
#include "core/thread_id.h"

#include <windows.h>

namespace zt::platform {

std::uint64_t current_thread_id() { return GetCurrentThreadId(); }

}  // namespace zt::platform
