#include "linux/x11_key_positions.h"

namespace zt {
namespace {

constexpr xcb_keycode_t evdev_offset = 8;

std::vector<x11_key_position> all_positions() {
  // The kernel's codes of the keys, in the order of the virtual keys' names.
  constexpr std::uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  constexpr std::uint8_t digits[10] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<x11_key_position> positions = {
      {0x20, 57},  {13, 28},    {16, 42},    {17, 29},    {18, 56},    {0xa5, 100}, {0xba, 39},
      {0xbb, 13},  {0xbc, 51},  {0xbd, 12},  {0xbe, 52},  {0xbf, 53},  {0xc0, 41},  {0xdb, 26},
      {0xdc, 43},  {0xdd, 27},  {0xde, 40},  {0xe2, 86},
  };
  for (std::uint16_t i = 0; i < 26; ++i) positions.push_back({static_cast<std::uint16_t>('A' + i), letters[i]});
  for (std::uint16_t i = 0; i < 10; ++i) positions.push_back({static_cast<std::uint16_t>('0' + i), digits[i]});
  for (x11_key_position& position : positions) position.keycode = static_cast<xcb_keycode_t>(position.keycode + evdev_offset);
  return positions;
}

}  // namespace

const std::vector<x11_key_position>& x11_key_positions() {
  static const std::vector<x11_key_position> positions = all_positions();
  return positions;
}

xcb_keycode_t x11_keycode_of(std::uint16_t virtual_key) {
  for (const x11_key_position& position : x11_key_positions()) {
    if (position.virtual_key == virtual_key) return position.keycode;
  }
  return 0;
}

}  // namespace zt
