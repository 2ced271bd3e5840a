#pragma once
// The server's keymap and current layout at one moment, read through xkbcommon: which key
// position and which modifiers type a character, and which key reaches the AltGr level.

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>

namespace zt {

// Frees an xkbcommon or xcb object with its own function.
template <class T, void (*release)(T*)>
struct c_releaser {
  void operator()(T* object) const { release(object); }
};
using xkb_context_ptr = std::unique_ptr<xkb_context, c_releaser<xkb_context, xkb_context_unref>>;
using xkb_keymap_ptr = std::unique_ptr<xkb_keymap, c_releaser<xkb_keymap, xkb_keymap_unref>>;
using xkb_state_ptr = std::unique_ptr<xkb_state, c_releaser<xkb_state, xkb_state_unref>>;

class x11_keymap {
 public:
  // The keymap of the keyboard `device` on `connection` (set up for XKB); null when it cannot be
  // read.
  static std::unique_ptr<x11_keymap> load(xkb_context* context, xcb_connection_t* connection, std::int32_t device);

  // As Windows answers it: the virtual key of the position that types `character` in the current
  // layout, with 0x100 when it needs Shift and 0x600 when it needs the AltGr level; -1 when no key
  // of a known position types it.
  std::int16_t key_scan(char16_t character);
  // The key that selects the AltGr level (ISO_Level3_Shift); 0 when the layout has none.
  xcb_keycode_t level3_key() const { return level3_key_; }

 private:
  x11_keymap(xkb_keymap_ptr keymap, xkb_layout_index_t layout);

  xkb_keymap_ptr keymap_;
  // Asked what a key types under a set of modifiers.
  xkb_state_ptr trial_;
  xkb_layout_index_t layout_;
  xkb_mod_mask_t shift_mask_ = 0;
  xkb_mod_mask_t level3_mask_ = 0;
  xcb_keycode_t level3_key_ = 0;
};

}  // namespace zt
