/*
 * Copies a window's screen area into a 32-bit top-down DIB section at construction, then answers
 * from those bits. colours lists the distinct colours in a screen rectangle, and save_bitmap
 * writes the bits out as a bitmap file. frame_ keeps the window's screen rectangle, and both use
 * it as the origin.
 */
#include "screen_capture.h"

#include <algorithm>
#include <cstdio>

namespace zt::testing {

// Top row first.
screen_capture::screen_capture(HWND window) {
  GetWindowRect(window, &frame_);
  // The negative height makes row 0 the top row, so screen pixel (x, y) sits at index (y - top) *
  // width + (x - left).
  format_.bmiHeader = {sizeof(BITMAPINFOHEADER), width(), -height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  picture_ = CreateDIBSection(screen, &format_, DIB_RGB_COLORS, &bits_, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, picture_);
  BitBlt(memory, 0, 0, width(), height(), screen, frame_.left, frame_.top, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

screen_capture::~screen_capture() { DeleteObject(picture_); }

std::set<COLORREF> screen_capture::colours(const RECT& area) const {
  std::set<COLORREF> found;
  const auto* pixels = static_cast<const DWORD*>(bits_);
  // The area is clipped to the frame, and a failed capture (no bits) gives an empty set.
  for (int y = std::max(area.top, frame_.top); bits_ && y < std::min(area.bottom, frame_.bottom); ++y) {
    for (int x = std::max(area.left, frame_.left); x < std::min(area.right, frame_.right); ++x) {
      const DWORD pixel = pixels[(y - frame_.top) * width() + (x - frame_.left)];
      // The low byte is blue: 0x00112233 becomes RGB(0x11, 0x22, 0x33).
      found.insert(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
  }
  return found;
}

void screen_capture::save_bitmap(const char* path) const {
  const DWORD size = static_cast<DWORD>(width() * height() * 4);
  BITMAPFILEHEADER header{0x4D42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  header.bfSize = header.bfOffBits + size;
  if (std::FILE* file = std::fopen(path, "wb")) {
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(&format_.bmiHeader, sizeof format_.bmiHeader, 1, file);
    std::fwrite(bits_, size, 1, file);
    std::fclose(file);
  }
}

}  // namespace zt::testing
