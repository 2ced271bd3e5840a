#pragma once
// The window frame's dark or light look, through dwmapi.dll when the system has it.

#include <windows.h>

namespace zt {

void use_dark_title_bar(HWND window, bool dark);

}  // namespace zt
