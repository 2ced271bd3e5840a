#pragma once
// One file descriptor held back, so that a write that must not be lost (the activity log at
// shutdown) can still open its file when the process has used up all the others, as when a
// thousand idle connections sit under the usual limit of 1024. Each platform supplies these.

#include <atomic>

namespace zt::platform {

// Safe to use from several threads.

class descriptor_reserve {
 public:
  descriptor_reserve();  // takes the reserve
  ~descriptor_reserve();
  descriptor_reserve(const descriptor_reserve&) = delete;
  descriptor_reserve& operator=(const descriptor_reserve&) = delete;

  // Gives the held descriptor back to the system for the next open; false when none is held.
  bool release();

  // Takes the reserve again when none is held; it stays empty while the system has none free.
  void take();

 private:
  std::atomic<int> descriptor_{-1};
};

}  // namespace zt::platform
