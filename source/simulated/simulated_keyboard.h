#pragma once
// The simulated desktop's keyboard: a US layout. What is sent is recorded by the desktop and
// logged as the text it spells.

#include <string>
#include <vector>

#include "capture/browser_access.h"

namespace zt {

class simulated_desktop;

class simulated_keyboard final : public keyboard {
 public:
  // The desktop must outlive the keyboard.
  explicit simulated_keyboard(simulated_desktop& desktop) : desktop_(desktop) {}

  // Printable ASCII characters: letters (capitals with Shift), digits, space and the US
  // punctuation keys; -1 for every other character.
  std::int16_t key_scan(char16_t character) override;
  // Logs "[simulated desktop] typed: " and what the batch spells (see spelled), then records it.
  void send(const std::vector<key_event>& events) override;

  // The text that the events type: characters as the layout gives them, Enter as "<Enter>",
  // a key pressed with Ctrl held as "<Ctrl+L>", a key the layout has no character for as
  // "<key 123>"; modifier keys alone spell nothing.
  static std::string spelled(const std::vector<key_event>& events);

 private:
  simulated_desktop& desktop_;
};

}  // namespace zt
