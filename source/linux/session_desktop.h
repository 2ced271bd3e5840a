#pragma once
// The desktop the client runs on in a Linux session.

#include <memory>

#include "capture/desktop.h"

namespace zt {

// The X11 desktop of `display` (an X display name; null or empty when there is none). Without
// one the client says so, once in the debug log and on standard error, and runs on a desktop
// where nobody is at the screen: it records nothing, while syncing, focus sessions and sign-in
// keep working.
std::shared_ptr<desktop> session_desktop(const char* display);

}  // namespace zt
