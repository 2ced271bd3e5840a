#pragma once
// The WebView2 bootstrapper shipped beside the program, run silently on a thread of its own.

#include <windows.h>

#include <string>

namespace zt {

// Posted to the window when the run ends: wParam 1 when the bootstrapper ran (lParam its exit
// code), 0 when it could not start (lParam the Windows error).
constexpr UINT webview2_installer_finished = WM_APP + 0x65;

std::string webview2_installer_path(const std::string& program_folder);

// Starts "`path`" /silent /install without a console and, without a time limit, waits for it on
// a detached thread that then posts webview2_installer_finished to `window`.
void start_webview2_installer(const std::string& path, HWND window);

}  // namespace zt
