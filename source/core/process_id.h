#pragma once
#include <cstdint>

namespace zt::platform {

// The operating system's id of this process.
std::uint64_t current_process_id();

}  // namespace zt::platform
