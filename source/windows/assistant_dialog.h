#pragma once
// The Assistant window: a modeless dialog whose nine hidden controls make up the WebView2 setup
// panel; the browser control, when there is one, fills the rest.

#include <windows.h>

namespace zt {

namespace assistant_control {
constexpr int icon = 311;
constexpr int title = 312;
constexpr int body = 313;
constexpr int detail = 314;
constexpr int progress = 315;
constexpr int manual_download_link = 316;
constexpr int sign_in_link = 317;
constexpr int primary_button = 318;
constexpr int dismiss_button = 319;
}  // namespace assistant_control

// Creates the dialog hidden; `procedure` receives `parameter` with WM_INITDIALOG.
HWND create_assistant_dialog(HINSTANCE instance, DLGPROC procedure, LPARAM parameter);

}  // namespace zt
