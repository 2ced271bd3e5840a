#include "support/used_up_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zt::testing {
namespace {

// Low enough to fill quickly, high enough for what the test set up before.
constexpr rlim_t lowered_limit = 512;

int open_one() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

}  // namespace

used_up_descriptors::used_up_descriptors() {
  getrlimit(RLIMIT_NOFILE, &saved_);
  rlimit lowered = saved_;
  lowered.rlim_cur = std::min(saved_.rlim_cur, lowered_limit);
  setrlimit(RLIMIT_NOFILE, &lowered);
  for (int descriptor = open_one(); descriptor >= 0; descriptor = open_one()) held_.push_back(descriptor);
  last_error_ = errno;
}

used_up_descriptors::~used_up_descriptors() {
  for (const int descriptor : held_) ::close(descriptor);
  setrlimit(RLIMIT_NOFILE, &saved_);
}

}  // namespace zt::testing
