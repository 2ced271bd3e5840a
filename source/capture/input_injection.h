#pragma once
// Typing an address into the browser in front: focus its address bar (Ctrl+L), type the text,
// press Enter. The key events are computed here and sent through the desktop's keyboard.

#include <cstddef>
#include <string>
#include <vector>

#include "capture/browser_access.h"

namespace zt {

constexpr std::size_t typed_key_event_limit = 2048;
constexpr std::uint16_t virtual_key_shift = 16;
constexpr std::uint16_t virtual_key_control = 17;
constexpr std::uint16_t virtual_key_enter = 13;
constexpr std::uint16_t virtual_key_l = 'L';
constexpr std::uint16_t virtual_key_right_alt = 0xa5;

// The key events that type `text` (UTF-8) under the keyboard's layout, cut at the last whole
// character that fits in typed_key_event_limit events. A character's key is pressed with
// Shift held when its scan says Shift, and with right Alt held when it says Ctrl+Alt (AltGr).
// Characters the layout has no key for are left out.
std::vector<key_event> typing_events(keyboard& keys, const std::string& text);

// Ctrl+L, a 100 ms pause, the typed text in one batch, a 250 ms pause, Enter. An empty text
// (or one with nothing typable) sends no typed batch: it focuses the address bar and presses
// Enter. Pauses run on the current clock.
void inject_input(keyboard& keys, const std::string& text);

}  // namespace zt
