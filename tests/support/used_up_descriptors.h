#pragma once
// Runs the process out of file descriptors for as long as it lives: lowers the soft limit and
// opens descriptors until the system refuses one. Closes them and restores the limit at the end.

#include <sys/resource.h>

#include <vector>

namespace zt::testing {

class used_up_descriptors {
 public:
  used_up_descriptors();
  ~used_up_descriptors();
  used_up_descriptors(const used_up_descriptors&) = delete;
  used_up_descriptors& operator=(const used_up_descriptors&) = delete;

  // Why the last open failed: EMFILE once the table is full.
  int last_error() const { return last_error_; }

 private:
  rlimit saved_{};
  std::vector<int> held_;
  int last_error_ = 0;
};

}  // namespace zt::testing
