#pragma once
// Waiting for another thread to get somewhere, in real time: a few seconds at the most.

#include <chrono>
#include <functional>
#include <thread>

namespace zt::testing {

// True as soon as `reached()` holds; false when it still does not after `limit` (five seconds
// unless a slow program, such as a browser starting, needs longer).
inline bool eventually(const std::function<bool()>& reached, std::chrono::seconds limit = std::chrono::seconds(5)) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!reached()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace zt::testing
