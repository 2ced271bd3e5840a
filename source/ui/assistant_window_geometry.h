#pragma once
// Where the Assistant window goes on its monitor's work area, in device pixels. The window
// keeps a margin from the work area's right and bottom edges and never leaves it.

namespace zt {

// The page's size, in page pixels, until it asks for another. The built-in page never asks, so
// this is the size its content needs.
inline constexpr int default_page_width = 360;
inline constexpr int default_page_height = 540;
// Page pixels kept between the window and the work area's edges.
inline constexpr int work_area_margin = 20;

struct screen_rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const screen_rect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

// `current` resized to `width` x `height` (at least 1 x 1, at most the work area less the
// margin): its left and top edges stay unless that would push it past the work area's right
// edge less the margin or its bottom edge.
screen_rect fit_in_work_area(const screen_rect& current, int width, int height, const screen_rect& work, int margin);

// A `width` x `height` window in the top-right corner of the work area, `margin` from its edges.
screen_rect top_right_of_work_area(int width, int height, const screen_rect& work, int margin);

// `value` page pixels at `dpi` (96 is one to one), rounded.
int page_to_device(int value, unsigned dpi);

}  // namespace zt
