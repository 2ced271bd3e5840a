#pragma once
// Runs the test thread's window messages, as the program's message loop would.

#include <functional>

namespace zt::testing {

// For `milliseconds`, or until `done` holds; whether it holds at the end.
bool pump(int milliseconds, const std::function<bool()>& done = [] { return false; });

}  // namespace zt::testing
