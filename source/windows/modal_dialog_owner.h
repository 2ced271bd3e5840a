#pragma once
// Which window to read for the window in front: a modal dialog disables the window that owns
// it, and the address bar is in that owner.

#include <windows.h>

namespace zt {

// `front`'s owner when that owner is disabled; otherwise `front` itself (null stays null).
HWND window_behind_modal_dialog(HWND front);

}  // namespace zt
