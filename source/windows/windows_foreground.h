#pragma once
// The window in front and what the scanner records of it: its process and its title.

#include <windows.h>

#include <string>

namespace zt {

// The process of the window in front; 0 when no window is in front. For the windows of hosts
// that show other programs' windows (ApplicationFrameHost, WsaHost) it is the process of the
// hosted program's child window.
DWORD foreground_process_id();

// The title of the window in front, or of its owner while the window is a modal dialog that
// disables the owner (see probe_window_title). Empty when nothing is in front.
std::string foreground_window_title();

}  // namespace zt
