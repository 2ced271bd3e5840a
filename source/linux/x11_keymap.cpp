#include "linux/x11_keymap.h"

#include <xkbcommon/xkbcommon-x11.h>

#include "linux/x11_key_positions.h"

namespace zt {
namespace {

constexpr std::int16_t no_key = -1;
constexpr std::int16_t shift_flag = 0x100;
constexpr std::int16_t altgr_flags = 0x600;

bool is_surrogate(char16_t character) { return character >= 0xd800 && character <= 0xdfff; }

// The modifiers that pressing `key` alone sets.
xkb_mod_mask_t modifiers_of_key(xkb_keymap* keymap, xcb_keycode_t key) {
  const xkb_state_ptr state(xkb_state_new(keymap));
  if (!state) return 0;
  xkb_state_update_key(state.get(), key, XKB_KEY_DOWN);
  return xkb_state_serialize_mods(state.get(), XKB_STATE_MODS_DEPRESSED);
}

bool first_level_is(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout, xkb_keysym_t wanted) {
  const xkb_keysym_t* symbols = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols);
  for (int i = 0; i < count; ++i) {
    if (symbols[i] == wanted) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<x11_keymap> x11_keymap::load(xkb_context* context, xcb_connection_t* connection,
                                             std::int32_t device) {
  xkb_keymap_ptr keymap(xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap) return nullptr;
  const xkb_state_ptr current(xkb_x11_state_new_from_device(keymap.get(), connection, device));
  if (!current) return nullptr;
  const xkb_layout_index_t layout = xkb_state_serialize_layout(current.get(), XKB_STATE_LAYOUT_EFFECTIVE);
  std::unique_ptr<x11_keymap> loaded(new x11_keymap(std::move(keymap), layout));
  return loaded->trial_ ? std::move(loaded) : nullptr;
}

x11_keymap::x11_keymap(xkb_keymap_ptr keymap, xkb_layout_index_t layout)
    : keymap_(std::move(keymap)), trial_(xkb_state_new(keymap_.get())), layout_(layout) {
  const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap_.get(), XKB_MOD_NAME_SHIFT);
  if (shift != XKB_MOD_INVALID) shift_mask_ = xkb_mod_mask_t{1} << shift;
  // The level-3 modifier is whichever real modifier the layout binds to its ISO_Level3_Shift key.
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_.get()); key <= xkb_keymap_max_keycode(keymap_.get());
       ++key) {
    if (key > 0xff || !first_level_is(keymap_.get(), key, layout_, XKB_KEY_ISO_Level3_Shift)) continue;
    const xkb_mod_mask_t modifiers = modifiers_of_key(keymap_.get(), static_cast<xcb_keycode_t>(key));
    if (modifiers == 0) continue;
    level3_key_ = static_cast<xcb_keycode_t>(key);
    level3_mask_ = modifiers;
    break;
  }
}

std::int16_t x11_keymap::key_scan(char16_t character) {
  if (is_surrogate(character)) return no_key;
  const xkb_keysym_t wanted = xkb_utf32_to_keysym(character);
  if (wanted == XKB_KEY_NoSymbol) return no_key;
  // The plainest way first: a character on several keys or levels is typed with the fewest
  // modifiers.
  for (const std::int16_t flags : {std::int16_t{0}, shift_flag, altgr_flags, std::int16_t(altgr_flags | shift_flag)}) {
    const bool level3 = (flags & altgr_flags) != 0;
    if (level3 && level3_mask_ == 0) continue;
    const xkb_mod_mask_t modifiers = ((flags & shift_flag) != 0 ? shift_mask_ : 0) | (level3 ? level3_mask_ : 0);
    xkb_state_update_mask(trial_.get(), modifiers, 0, 0, 0, 0, layout_);
    for (const x11_key_position& position : x11_key_positions()) {
      if (xkb_state_key_get_one_sym(trial_.get(), position.keycode) == wanted) {
        return static_cast<std::int16_t>(position.virtual_key | flags);
      }
    }
  }
  return no_key;
}

}  // namespace zt
