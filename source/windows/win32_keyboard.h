#pragma once
// The Windows keyboard for typing into the window in front: keys are looked up in the layout
// of the thread that owns that window (the browser's, which may differ from the client's) and
// sent with SendInput.

#include "capture/browser_access.h"

namespace zt {

class win32_keyboard final : public keyboard {
 public:
  std::int16_t key_scan(char16_t character) override;
  // Events the system refuses are lost; a short send is logged.
  void send(const std::vector<key_event>& events) override;
};

}  // namespace zt
