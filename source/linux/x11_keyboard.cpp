#include "linux/x11_keyboard.h"

// xcb's XKB header names a member "explicit", a C++ keyword.
#define explicit explicit_member
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <cstdlib>

#include "capture/input_injection.h"
#include "linux/x11_key_positions.h"

namespace zt {
namespace {

bool has_xtest(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, &xcb_test_id);
  return data != nullptr && data->present;
}

// Keymap changes (setxkbmap, a new keyboard) and layout switches; not modifier changes, which
// follow every Shift.
bool watch_keymap_and_layout(xcb_connection_t* connection, std::int32_t device) {
  const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                               XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  const std::uint16_t map_parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                  XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                                  XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                                  XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  const std::uint16_t layout_parts = XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH |
                                     XCB_XKB_STATE_PART_GROUP_LOCK;
  xcb_xkb_select_events_details_t details{};
  details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
  details.affectState = layout_parts;
  details.stateDetails = layout_parts;
  xcb_generic_error_t* error = xcb_request_check(
      connection, xcb_xkb_select_events_aux_checked(connection, static_cast<xcb_xkb_device_spec_t>(device), events,
                                                    0, 0, map_parts, map_parts, &details));
  std::free(error);
  return error == nullptr;
}

}  // namespace

std::shared_ptr<x11_keyboard> x11_keyboard::open(const std::string& display) {
  xcb_connection_ptr connection(xcb_connect(display.c_str(), nullptr));
  if (xcb_connection_has_error(connection.get()) || !has_xtest(connection.get())) return nullptr;
  std::uint8_t event_base = 0;
  if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &event_base, nullptr)) {
    return nullptr;
  }
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
  if (device == -1 || !watch_keymap_and_layout(connection.get(), device)) return nullptr;
  std::shared_ptr<x11_keyboard> keys(new x11_keyboard(std::move(connection), device, event_base));
  return keys->context_ && keys->keymap_ ? keys : nullptr;
}

x11_keyboard::x11_keyboard(xcb_connection_ptr connection, std::int32_t device, std::uint8_t xkb_event_base)
    : connection_(std::move(connection)),
      device_(device),
      xkb_event_base_(xkb_event_base),
      context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (context_) keymap_ = x11_keymap::load(context_.get(), connection_.get(), device_);
}

std::int16_t x11_keyboard::key_scan(char16_t character) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!follow_changes() || !keymap_) return -1;
  return keymap_->key_scan(character);
}

void x11_keyboard::send(const std::vector<key_event>& events) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!follow_changes()) return;
  std::vector<xcb_keycode_t> pressed;
  for (const key_event& event : events) {
    const xcb_keycode_t key = keycode_of(event.virtual_key);
    if (key == 0) continue;
    fake_key(key, !event.key_up);
    const auto held = std::find(pressed.begin(), pressed.end(), key);
    if (event.key_up && held != pressed.end()) pressed.erase(held);
    if (!event.key_up && held == pressed.end()) pressed.push_back(key);
  }
  // A batch that ends with keys down would leave them (Shift, Ctrl...) held for the user.
  for (auto key = pressed.rbegin(); key != pressed.rend(); ++key) fake_key(*key, false);
  xcb_flush(connection_.get());
}

bool x11_keyboard::follow_changes() {
  bool changed = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
    changed = changed || (event->response_type & 0x7f) == xkb_event_base_;
    std::free(event);
  }
  if (xcb_connection_has_error(connection_.get())) return false;
  if (changed) keymap_ = x11_keymap::load(context_.get(), connection_.get(), device_);
  return true;
}

xcb_keycode_t x11_keyboard::keycode_of(std::uint16_t virtual_key) const {
  if (virtual_key == virtual_key_right_alt && keymap_ && keymap_->level3_key() != 0) return keymap_->level3_key();
  return x11_keycode_of(virtual_key);
}

void x11_keyboard::fake_key(xcb_keycode_t key, bool press) {
  xcb_test_fake_input(connection_.get(), press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME,
                      XCB_WINDOW_NONE, 0, 0, 0);
}

}  // namespace zt
