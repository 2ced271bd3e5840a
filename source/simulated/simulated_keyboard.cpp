/*
 * Maps characters to US key scans and back. A scan is the virtual key, with the Shift flag added
 * when the character needs Shift held. send logs the batch, spelled out through the reverse
 * mapping, and then hands it to the desktop, which keeps it for sent_key_events.
 */
#include "simulated/simulated_keyboard.h"

#include <cctype>

#include "capture/input_injection.h"
#include "core/debug_log.h"
#include "simulated/simulated_desktop.h"

namespace zt {
namespace {

constexpr std::int16_t no_key = -1;
// Added to a virtual key when Shift must be held; us_key_scan and us_character use the same flag,
// so each one reverses the other.
constexpr std::int16_t shift_flag = 0x100;

// The US layout's punctuation: the character and its key scan (virtual key, Shift flag).
struct punctuation_key {
  char character;
  std::int16_t scan;
};
// Searched from the start for the character; any character that is not listed falls through to
// no_key.
constexpr punctuation_key punctuation[] = {
    {' ', 0x20},  {')', 0x130}, {'!', 0x131}, {'@', 0x132}, {'#', 0x133}, {'$', 0x134}, {'%', 0x135},
    {'^', 0x136}, {'&', 0x137}, {'*', 0x138}, {'(', 0x139}, {';', 0xba},  {':', 0x1ba}, {'=', 0xbb},
    {'+', 0x1bb}, {',', 0xbc},  {'<', 0x1bc}, {'-', 0xbd},  {'_', 0x1bd}, {'.', 0xbe},  {'>', 0x1be},
    {'/', 0xbf},  {'?', 0x1bf}, {'`', 0xc0},  {'~', 0x1c0}, {'[', 0xdb},  {'{', 0x1db}, {'\\', 0xdc},
    {'|', 0x1dc}, {']', 0xdd},  {'}', 0x1dd}, {'\'', 0xde}, {'"', 0x1de},
};

std::int16_t us_key_scan(char16_t character) {
  // A lowercase letter uses its capital's code as the virtual key, without Shift: 'a' gives 65,
  // while 'A' gives 65 | 0x100.
  if (character >= 'a' && character <= 'z') return static_cast<std::int16_t>(character - 'a' + 'A');
  if (character >= 'A' && character <= 'Z') return static_cast<std::int16_t>(character | shift_flag);
  if (character >= '0' && character <= '9') return static_cast<std::int16_t>(character);
  for (const punctuation_key& key : punctuation) {
    if (key.character == character) return key.scan;
  }
  return no_key;
}

// The printable character that the key types with Shift held or not; 0 when none.
char us_character(std::uint16_t virtual_key, bool shifted) {
  const std::int16_t scan = static_cast<std::int16_t>(virtual_key | (shifted ? shift_flag : 0));
  // Walks printable ASCII from space to '~' and returns the first character whose scan matches:
  // key 65 unshifted finds 'a', and shifted finds 'A'.
  for (char character = ' '; character <= '~'; ++character) {
    if (us_key_scan(static_cast<char16_t>(character)) == scan) return character;
  }
  return 0;
}

std::string key_text(std::uint16_t virtual_key, bool shift, bool control) {
  if (virtual_key == virtual_key_enter) return "<Enter>";
  // With Ctrl held, the key is looked up unshifted and then upper-cased, so Ctrl+l and
  // Ctrl+Shift+l both read "<Ctrl+L>".
  const char character = us_character(virtual_key, shift && !control);
  if (character == 0) return "<key " + std::to_string(virtual_key) + ">";
  if (control) return std::string("<Ctrl+") + static_cast<char>(std::toupper(character)) + ">";
  return std::string(1, character);
}

}  // namespace

std::int16_t simulated_keyboard::key_scan(char16_t character) { return us_key_scan(character); }

void simulated_keyboard::send(const std::vector<key_event>& events) {
  write_debug_log("[simulated desktop] typed: " + spelled(events), log_level::always);
  desktop_.record_key_events(events);
}

std::string simulated_keyboard::spelled(const std::vector<key_event>& events) {
  std::string text;
  // The modifiers start released in each call and follow only the key-down and key-up events of
  // this batch; key-ups of other keys add nothing to the text.
  bool shift = false;
  bool control = false;
  for (const key_event& event : events) {
    if (event.virtual_key == virtual_key_shift) {
      shift = !event.key_up;
    } else if (event.virtual_key == virtual_key_control) {
      control = !event.key_up;
    } else if (!event.key_up) {
      text += key_text(event.virtual_key, shift, control);
    }
  }
  return text;
}

}  // namespace zt
