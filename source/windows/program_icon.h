#pragma once
// The program's icon on a window of its own, in the title bar and the task switcher.

#include <windows.h>

namespace zt {

// The icon from the program's resources, or the system's application icon without them.
void show_program_icon(HWND window);

}  // namespace zt
