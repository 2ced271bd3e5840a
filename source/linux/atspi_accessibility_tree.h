#pragma once
// The accessibility tree of the X11 desktop over AT-SPI. The root is the application window in
// front: the AT-SPI application whose process is the X window's (_NET_WM_PID), and of its
// windows the active one, else the one named as the X window is titled. For a modal dialog it
// is the owner's window, found by the owner's title. Nothing (and no failure) when no
// application matches, e.g. one started before accessibility was switched on.

#include <memory>

#include "capture/browser_access.h"

namespace zt {

class x11_connection;

class atspi_accessibility_tree final : public accessibility_tree {
 public:
  explicit atspi_accessibility_tree(std::shared_ptr<x11_connection> connection);

  // Failed, with result -1, while the accessibility bus cannot be reached.
  accessibility_root foreground_root() override;

 private:
  std::shared_ptr<x11_connection> connection_;
};

}  // namespace zt
