/*
 * Gives each window brought to the front its own copy of the accessibility trees and new handles
 * for itself and each child window, so a change a node makes never reaches the scenario's step and
 * no handle repeats.
 */
#include "simulated/simulated_browser.h"

#include <atomic>

namespace zt {
namespace {

window_handle new_handle() {
  // One counter for all threads and all desktops; the first handle given is 0x10001.
  static std::atomic<window_handle> last{0x10000};
  return ++last;
}

std::shared_ptr<simulated_element> copy_tree(const std::shared_ptr<simulated_element>& root) {
  if (!root) return nullptr;
  // The element is copied, then each child pointer is replaced by a deep copy, so the copy shares
  // no element with the original; null children stay null.
  auto copy = std::make_shared<simulated_element>(*root);
  for (auto& child : copy->children) child = copy_tree(child);
  return copy;
}

void give_handles(std::vector<simulated_child_window>& windows) {
  for (simulated_child_window& window : windows) {
    window.handle = new_handle();
    give_handles(window.children);
  }
}

}  // namespace

simulated_browser_parts shown(const simulated_browser_parts& parts) {
  simulated_browser_parts showing = parts;
  showing.handle = new_handle();
  showing.accessibility = copy_tree(parts.accessibility);
  showing.owner_accessibility = copy_tree(parts.owner_accessibility);
  give_handles(showing.child_windows);
  return showing;
}

}  // namespace zt
