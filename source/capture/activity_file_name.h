#pragma once
// Activity files are named by random version-4 UUIDs, so that files written at the same
// time, or by several runs, never collide.

#include <array>
#include <cstdint>
#include <string>

namespace zt {

// The 16 bytes of `values` (least significant byte of each value first), marked as a
// version-4, RFC 4122 variant UUID, in lower-case hexadecimal groups of 8-4-4-4-12.
std::string uuid_v4_from_values(const std::array<std::uint32_t, 4>& values);

// A UUID from four values of a Mersenne Twister seeded by the system's random device.
std::string random_uuid_v4();

}  // namespace zt
