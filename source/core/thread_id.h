#pragma once
#include <cstdint>

namespace zt::platform {

// The operating system's id of the calling thread, as the system's own tools show it.
std::uint64_t current_thread_id();

}  // namespace zt::platform
