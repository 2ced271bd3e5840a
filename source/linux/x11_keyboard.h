#pragma once
// The keyboard of an X11 session for typing into the window in front: fake key events through
// the XTEST extension, on the key positions the virtual keys name (see x11_key_positions.h),
// with the server's current keymap and layout (XKEYBOARD) deciding what each key types.

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture/browser_access.h"
#include "linux/x11_keymap.h"

namespace zt {

using xcb_connection_ptr = std::unique_ptr<xcb_connection_t, c_releaser<xcb_connection_t, xcb_disconnect>>;

class x11_keyboard final : public keyboard {
 public:
  // A keyboard on a connection of its own to `display`: it follows the server's layout changes
  // through events, which the shared connection would leave unread. Null when the server cannot
  // be reached or lacks XTEST or XKEYBOARD.
  static std::shared_ptr<x11_keyboard> open(const std::string& display);

  // -1 also once the connection is lost.
  std::int16_t key_scan(char16_t character) override;
  // Keys the batch leaves pressed are released at its end; nothing is sent once the connection
  // is lost. Right Alt is sent as the layout's AltGr key.
  void send(const std::vector<key_event>& events) override;

 private:
  x11_keyboard(xcb_connection_ptr connection, std::int32_t device, std::uint8_t xkb_event_base);
  // Takes in the keymap and layout changes announced since the last call; false when the
  // connection is lost.
  bool follow_changes();
  xcb_keycode_t keycode_of(std::uint16_t virtual_key) const;
  void fake_key(xcb_keycode_t key, bool press);

  std::mutex mutex_;
  xcb_connection_ptr connection_;
  std::int32_t device_;
  std::uint8_t xkb_event_base_;
  xkb_context_ptr context_;
  std::unique_ptr<x11_keymap> keymap_;  // null while the server's keymap cannot be read
};

}  // namespace zt
