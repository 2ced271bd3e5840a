#include "linux/atspi_accessibility_tree.h"

#include <string>

#include "linux/atspi_accessibility_node.h"
#include "linux/atspi_library.h"
#include "linux/x11_window_facts.h"

namespace zt {
namespace {

// Which of the application's windows stands for the X window in front.
struct wanted_window {
  long pid = 0;
  std::string title;
  bool active_wins = true;  // false for a modal dialog's owner, which is not the active one
};

wanted_window window_in_front(x11_connection& connection) {
  wanted_window wanted;
  const x11_about_foreground<long> pid = x11_foreground_pid(connection, XCB_WINDOW_NONE);
  wanted.pid = pid.answer;
  if (wanted.pid == 0) return wanted;
  const x11_window_title front = x11_foreground_title(connection, pid.window).answer;
  wanted.title = front.title;
  if (front.modal && front.transient_for != XCB_WINDOW_NONE) {
    wanted.title = x11_title_of(connection, front.transient_for).title;
    wanted.active_wins = false;
  }
  return wanted;
}

bool is_active(AtspiAccessible* element) {
  const atspi_object<AtspiStateSet> states(atspi_accessible_get_state_set(element));
  return states && atspi_state_set_contains(states.get(), ATSPI_STATE_ACTIVE);
}

bool is_named(AtspiAccessible* element, const std::string& title) {
  GError* error = nullptr;
  gchar* name = atspi_accessible_get_name(element, &error);
  const bool named = atspi_result(error) == 0 && name != nullptr && title == name;
  g_free(name);
  return named;
}

// The application's window that `wanted` describes; null when none is.
atspi_object<AtspiAccessible> window_of(AtspiAccessible* application, const wanted_window& wanted, long& result) {
  auto windows = atspi_children(application, result);
  if (!windows) return nullptr;
  if (wanted.active_wins) {
    for (auto& window : *windows) {
      if (window && is_active(window.get())) return std::move(window);
    }
  }
  for (auto& window : *windows) {
    if (window && is_named(window.get(), wanted.title)) return std::move(window);
  }
  return nullptr;
}

}  // namespace

atspi_accessibility_tree::atspi_accessibility_tree(std::shared_ptr<x11_connection> connection)
    : connection_(std::move(connection)) {}

accessibility_root atspi_accessibility_tree::foreground_root() {
  accessibility_root root;
  const wanted_window wanted = window_in_front(*connection_);
  if (wanted.pid == 0) return root;
  const atspi_access access = atspi_enter();
  if (!access.ready) {
    root.failed = true;
    root.result = -1;
    return root;
  }
  const atspi_object<AtspiAccessible> desktop(atspi_get_desktop(0));
  auto applications = atspi_children(desktop.get(), root.result);
  if (!applications) {
    root.failed = true;
    return root;
  }
  for (auto& application : *applications) {
    if (!application) continue;
    GError* error = nullptr;
    const guint pid = atspi_accessible_get_process_id(application.get(), &error);
    if (atspi_result(error) != 0 || static_cast<long>(pid) != wanted.pid) continue;
    atspi_object<AtspiAccessible> window = window_of(application.get(), wanted, root.result);
    if (window) root.node = std::make_unique<atspi_accessibility_node>(std::move(window));
    return root;
  }
  return root;
}

}  // namespace zt
