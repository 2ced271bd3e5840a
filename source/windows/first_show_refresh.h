#pragma once
// The Assistant page cache refreshed from the service the first time the window shows, on a
// thread of its own so that the window shows at once. A failed refresh reaches the window only
// as a posted message, which the window answers with the inline load error page.

#include <windows.h>

#include <functional>

namespace zt {

// Posted to the Assistant window: show the load error page.
constexpr UINT show_load_error_page_message = WM_APP + 0x64;

// Runs `refresh` on a detached thread and logs its outcome; when it fails, posts
// show_load_error_page_message to `window`.
void start_first_show_refresh(std::function<bool()> refresh, HWND window);

}  // namespace zt
