/*
 * Computes the Assistant window's rectangle on the work area from a requested size. The size is
 * clamped first, then the window either keeps its place and is shifted back inside, or is put in
 * the top-right corner.
 */
#include "ui/assistant_window_geometry.h"

#include <algorithm>
#include <cstdint>

namespace zt {

namespace {

struct size_limits {
  int width;
  int height;
};

// Each side is capped at the work area's side less one margin, and is never below 1, even when the
// margin leaves no room.
size_limits clamped_size(int width, int height, const screen_rect& work, int margin) {
  return {std::max(1, std::min(width, work.width() - margin)), std::max(1, std::min(height, work.height() - margin))};
}

}  // namespace

screen_rect fit_in_work_area(const screen_rect& current, int width, int height, const screen_rect& work, int margin) {
  const size_limits size = clamped_size(width, height, work, margin);
  int left = current.left;
  // Only the right edge keeps the margin and the bottom does not; e.g. left 900, width 360, work
  // right 1000, margin 20 gives 1260 > 980, so left becomes max(work.left, 620).
  if (left + size.width > work.right - margin) left = std::max(work.left, work.right - margin - size.width);
  int top = current.top;
  if (top + size.height > work.bottom) top = std::max(work.top, work.bottom - size.height);
  return {left, top, left + size.width, top + size.height};
}

screen_rect top_right_of_work_area(int width, int height, const screen_rect& work, int margin) {
  const size_limits size = clamped_size(width, height, work, margin);
  const int left = work.right - margin - size.width;
  const int top = work.top + margin;
  return {left, top, left + size.width, top + size.height};
}

int page_to_device(int value, unsigned dpi) {
  // Adding 48 (half of 96) rounds to nearest; e.g. 360 at dpi 144 gives (51840 + 48) / 96 = 540,
  // and the 64-bit product avoids overflow.
  return static_cast<int>((static_cast<std::int64_t>(value) * dpi + 48) / 96);
}

}  // namespace zt
