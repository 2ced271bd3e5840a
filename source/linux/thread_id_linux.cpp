#include "core/thread_id.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace zt::platform {

std::uint64_t current_thread_id() { return static_cast<std::uint64_t>(syscall(SYS_gettid)); }

}  // namespace zt::platform
