#pragma once
// Whether the display is powered off, as the system last reported it. The Assistant window
// hears the power notification on the main thread; the scanner reads the flag on its own.

namespace zt {

bool display_powered_off();
void set_display_powered_off(bool off);

}  // namespace zt
