/*
 * Checks three geometry helpers for the assistant window: fitting a resized window inside a
 * monitor's work area, placing a new window in the work area's top-right corner inside a margin,
 * and scaling page pixels by the DPI. All fit cases use one 1920x1040 work area and a margin of
 * 20.
 */
#include "ui/assistant_window_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zt {

// Lets gtest print a screen_rect as its two corners when an expectation fails, instead of raw
// bytes.
void PrintTo(const screen_rect& rect, std::ostream* out) {
  *out << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}

namespace {

const screen_rect work{0, 0, 1920, 1040};
constexpr int margin = 20;

TEST(AssistantWindowGeometry, FitKeepsTheWindowInsideTheWorkArea) {
  struct fit_case {
    const char* name;
    screen_rect current;
    int width;
    int height;
    screen_rect expected;
  };
  // Worked case: a height of 400 from top 900 would end at 1300, past the bottom of 1040. The
  // bottom is pinned to 1040 and the top moves up to 640. On the right the window stops at 1900,
  // which is the margin inside 1920, while a clamped height runs from 20 to the full 1040.
  const fit_case cases[] = {
      {"room to grow in place", {1000, 100, 1300, 300}, 300, 500, {1000, 100, 1300, 600}},
      {"growing past the right edge moves left", {1600, 100, 1900, 300}, 400, 200, {1500, 100, 1900, 300}},
      {"growing past the bottom moves up", {1000, 900, 1300, 1000}, 300, 400, {1000, 640, 1300, 1040}},
      {"wider than the work area is clamped", {100, 100, 400, 300}, 5000, 200, {0, 100, 1900, 300}},
      {"taller than the work area is clamped", {100, 100, 400, 300}, 300, 5000, {100, 20, 400, 1040}},
      {"never smaller than one pixel", {100, 100, 400, 300}, 0, -5, {100, 100, 101, 101}},
  };
  for (const fit_case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(fit_in_work_area(test.current, test.width, test.height, work, margin), test.expected);
  }
}

TEST(AssistantWindowGeometry, PlacementIsTheTopRightCornerWithinTheMargin) {
  // The right edge is 1920 - 20 = 1900 and the width of 460 puts the left edge at 1440. The top
  // sits at the margin, 20, and a height of 300 ends at 320.
  EXPECT_EQ(top_right_of_work_area(460, 300, work, margin), (screen_rect{1440, 20, 1900, 320}));
  const screen_rect offset_monitor{1920, 0, 3200, 1000};
  EXPECT_EQ(top_right_of_work_area(300, 200, offset_monitor, margin), (screen_rect{2880, 20, 3180, 220}));
  // A width of 4000 does not fit the 1280-wide monitor, so the left edge stops at the monitor's
  // own left edge, 1920.
  EXPECT_EQ(top_right_of_work_area(4000, 200, offset_monitor, margin), (screen_rect{1920, 20, 3180, 220}));
}

TEST(AssistantWindowGeometry, PagePixelsScaleWithTheDpi) {
  EXPECT_EQ(page_to_device(300, 96), 300);
  EXPECT_EQ(page_to_device(300, 144), 450);
  // 21 * 120 / 96 is 26.25, which comes out as 26.
  EXPECT_EQ(page_to_device(21, 120), 26);
  EXPECT_EQ(page_to_device(460, 192), 920);
}

}  // namespace
}  // namespace zt
