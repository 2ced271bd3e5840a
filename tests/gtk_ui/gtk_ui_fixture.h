#pragma once
// The GTK user interface on a desktop of the test's own: one Xvfb with openbox and a session bus
// for the test process (GTK opens one display per process), the real built-in Assistant page in
// the page cache, and a fresh gtk_ui for every test, its window shown once (the first showing
// reloads the page) before the test begins. Skipped where the desktop's programs are missing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "linux/gtk_ui.h"
#include "ui/assistant_window_geometry.h"

namespace zt::testing {

// The test desktop's screen; openbox keeps no panels, so it is all work area.
inline constexpr int screen_width = 1024;
inline constexpr int screen_height = 768;

class gtk_ui_test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the main context and the UI tick until `reached` holds; false when it still does not
  // after a generous bound.
  bool pump_until(const std::function<bool()>& reached);
  // `script`'s value in the page as JSON text ("" for undefined, "error: ..." when it threw).
  std::string run_in_page(const std::string& script);
  // Loads the cached page again and waits for the new document to announce itself to the core.
  void reload_page();
  // The window's frame on the screen, decorations included.
  screen_rect window_frame() const;
  // Takes a picture of the whole screen into the screenshots folder; its path.
  std::string screenshot(const std::string& name) const;
  // The page area of the window on the screen.
  screen_rect page_area() const;

  // Whether the page cache refresh the window asks for succeeds.
  bool page_refresh_succeeds_ = false;
  int page_refreshes_ = 0;
  std::unique_ptr<gtk_ui> ui_;
};

// The number of distinct colours in `area` of the picture at `path`; 0 when it cannot be read.
int colours_in_picture(const std::string& path, const screen_rect& area);

}  // namespace zt::testing
