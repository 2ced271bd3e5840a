#pragma once
// A window's or control's whole text.

#include <windows.h>

#include <string>

namespace zt {

// Empty for a window without text or a handle that is no window.
std::wstring window_text(HWND window);

}  // namespace zt
