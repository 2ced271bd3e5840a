#include "linux/atspi_library.h"

#include "linux/session_accessibility_bus.h"

namespace zt {
namespace {

// Per call, and for a call that starts an application's side of the bus.
constexpr int call_timeout_ms = 1000;
constexpr int startup_timeout_ms = 3000;

std::mutex& library_mutex() {
  static std::mutex mutex;
  return mutex;
}

bool initialised = false;  // guarded by library_mutex()

}  // namespace

atspi_access atspi_enter() {
  atspi_access access{atspi_lock(), false};
  if (!initialised && accessibility_bus_reachable()) {
    atspi_init();
    // The library's connection is served by the default main context, which a GTK user
    // interface runs on another thread without this lock; on a context of its own that nothing
    // runs, its messages are read only inside calls made here.
    static GMainContext* const own_context = g_main_context_new();
    atspi_set_main_context(own_context);
    atspi_set_timeout(call_timeout_ms, startup_timeout_ms);
    initialised = true;
  }
  access.ready = initialised;
  return access;
}

std::unique_lock<std::mutex> atspi_lock() { return std::unique_lock<std::mutex>(library_mutex()); }

long atspi_result(GError*& error) {
  if (error == nullptr) return 0;
  const long code = error->code != 0 ? error->code : -1;
  g_clear_error(&error);
  return code;
}

std::optional<std::vector<atspi_object<AtspiAccessible>>> atspi_children(AtspiAccessible* element, long& result) {
  GError* error = nullptr;
  const gint count = atspi_accessible_get_child_count(element, &error);
  result = atspi_result(error);
  if (result != 0) return std::nullopt;
  std::vector<atspi_object<AtspiAccessible>> children;
  for (gint index = 0; index < count; ++index) {
    children.emplace_back(atspi_accessible_get_child_at_index(element, index, &error));
    result = atspi_result(error);
    if (result != 0) return std::nullopt;
  }
  return children;
}

}  // namespace zt
