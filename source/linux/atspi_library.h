#pragma once
// libatspi for the whole process. The library is not thread-safe, so every call into it, and
// every release of an object it made, happens while holding the one lock that atspi_enter
// takes. It is initialised on first use (once it can reach the accessibility bus), with every
// D-Bus call bounded so that a browser that hangs cannot hang the scanner; its events are
// dispatched only during those calls: nothing here runs a main loop.

#include <atspi/atspi.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zt {

struct atspi_access {
  std::unique_lock<std::mutex> lock;
  // False: the library could not be initialised (no accessibility bus yet).
  bool ready = false;
};

// Takes the lock, initialising the library if it is not yet.
atspi_access atspi_enter();

// Takes the lock only, for releasing objects.
std::unique_lock<std::mutex> atspi_lock();

// An object of the library, released (under the caller's lock) with its last owner.
struct atspi_unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using atspi_object = std::unique_ptr<T, atspi_unref>;

// The error's code, never 0 (some report 0), freeing it; 0 when there was none.
long atspi_result(GError*& error);

// The children of `element`; null entries for those the application could not give. No
// value when asking failed; `result` is then the library's code.
std::optional<std::vector<atspi_object<AtspiAccessible>>> atspi_children(AtspiAccessible* element, long& result);

}  // namespace zt
