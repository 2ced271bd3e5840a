#pragma once
// Windows virtual keys as key positions of an X keyboard. A virtual key names where a key is
// (the position of the US keyboard's key of that name), not what it types: the layout decides
// that. X servers on evdev number their keys as the kernel does, plus 8.

#include <xcb/xproto.h>

#include <cstdint>
#include <vector>

namespace zt {

struct x11_key_position {
  std::uint16_t virtual_key;
  xcb_keycode_t keycode;
};

// Letters, digits, space, Enter, the punctuation (OEM) keys, Shift, Control and both Alts.
const std::vector<x11_key_position>& x11_key_positions();

// The key at the position of `virtual_key`; 0 when it names none of those.
xcb_keycode_t x11_keycode_of(std::uint16_t virtual_key);

}  // namespace zt
