#pragma once
// The simulated desktop's accessibility tree: the tree of the window in front (its owner's
// while a modal dialog disables the owner), as the scenario describes it.

#include "capture/browser_access.h"

namespace zt {

class simulated_desktop;

class simulated_accessibility_tree final : public accessibility_tree {
 public:
  // The desktop must outlive the tree and every node it hands out.
  explicit simulated_accessibility_tree(simulated_desktop& desktop) : desktop_(desktop) {}

  // Fails (E_FAIL) when the window in front offers no tree.
  accessibility_root foreground_root() override;

 private:
  simulated_desktop& desktop_;
};

}  // namespace zt
