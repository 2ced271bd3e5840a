#pragma once
#include <chrono>
#include <cstdint>

namespace zentlow_service {

// Seconds since 1970-01-01 UTC, the unit of every time the service stores or sends.
inline std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace zentlow_service
