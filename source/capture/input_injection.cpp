#include "capture/input_injection.h"

#include "capture/utf16_text.h"
#include "core/clock.h"
#include "core/debug_log.h"

namespace zt {
namespace {

constexpr std::int16_t no_key = -1;
constexpr std::int16_t shift_flag = 0x100;
// Ctrl+Alt: how a layout reports a character of its AltGr level. Right Alt alone is what
// reaches that level when the keys are sent.
constexpr std::int16_t altgr_flags = 0x600;
// Give the address bar time to take the focus, then the typed text time to arrive.
constexpr duration focus_pause = ticks_per_second / 10;
constexpr duration typing_pause = ticks_per_second / 4;

void press(std::vector<key_event>& events, std::uint16_t virtual_key) {
  events.push_back({virtual_key, false});
  events.push_back({virtual_key, true});
}

}  // namespace

std::vector<key_event> typing_events(keyboard& keys, const std::string& text) {
  std::vector<key_event> events;
  for (const char16_t character : utf16_from_utf8(text)) {
    const std::int16_t scan = keys.key_scan(character);
    // A character the layout cannot type is left out: its "key" would be garbage.
    if (scan == no_key) continue;
    std::vector<std::uint16_t> held;
    if ((scan & altgr_flags) == altgr_flags) held.push_back(virtual_key_right_alt);
    if ((scan & shift_flag) != 0) held.push_back(virtual_key_shift);
    if (events.size() + 2 * (held.size() + 1) > typed_key_event_limit) break;
    for (const std::uint16_t modifier : held) events.push_back({modifier, false});
    press(events, static_cast<std::uint16_t>(scan & 0xff));
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) events.push_back({*modifier, true});
  }
  return events;
}

void inject_input(keyboard& keys, const std::string& text) {
  write_debug_log("[windows_system::inject_input()]injecting: " + text, log_level::url_capturing);
  // Ctrl+L, then a lone Ctrl press and release.
  keys.send({{virtual_key_control, false},
             {virtual_key_l, false},
             {virtual_key_l, true},
             {virtual_key_control, true},
             {virtual_key_control, false},
             {virtual_key_control, true}});
  pause_for(focus_pause);
  const std::vector<key_event> typed = typing_events(keys, text);
  if (!typed.empty()) keys.send(typed);
  pause_for(typing_pause);
  std::vector<key_event> enter;
  press(enter, virtual_key_enter);
  keys.send(enter);
}

}  // namespace zt
