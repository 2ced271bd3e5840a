#pragma once
// Opens GTK on the display DISPLAY names, as the client uses it: without GTK's accessibility
// bridge, because the scanner reads other programs through libatspi, which is process-wide and
// not thread-safe, and the bridge would drive the same library from the main loop (beside
// the tray's indicator it also crashed the process at start under AddressSanitizer).

namespace zt {

// False when no display can be opened. Main thread, once.
bool open_gtk_display();

}  // namespace zt
