// Nothing to hold on Windows: sockets and other kernel handles do not come from the C runtime's
// file table that the streams open from, so idle connections cannot use up what the shutdown
// write needs.
#include "core/descriptor_reserve.h"

namespace zt::platform {

descriptor_reserve::descriptor_reserve() = default;

descriptor_reserve::~descriptor_reserve() = default;

bool descriptor_reserve::release() { return false; }

void descriptor_reserve::take() {}

}  // namespace zt::platform
