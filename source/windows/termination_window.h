#pragma once
// The hidden top-level window through which the system asks a windowed process to end: the
// session ending (WM_QUERYENDSESSION, WM_ENDSESSION) and WM_CLOSE, which is what taskkill
// without /F sends to a process's top-level windows.

namespace zt {

constexpr const wchar_t* termination_window_class = L"ZentlowTerminationWindow";

}  // namespace zt
