#include "core/descriptor_reserve.h"

#include <fcntl.h>
#include <unistd.h>

namespace zt::platform {

descriptor_reserve::descriptor_reserve() { take(); }

descriptor_reserve::~descriptor_reserve() { release(); }

bool descriptor_reserve::release() {
  const int held = descriptor_.exchange(-1);
  if (held < 0) return false;
  ::close(held);
  return true;
}

void descriptor_reserve::take() {
  if (descriptor_.load() >= 0) return;
  const int opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (opened < 0) return;
  int none = -1;
  if (!descriptor_.compare_exchange_strong(none, opened)) ::close(opened);  // another thread took one first
}

}  // namespace zt::platform
