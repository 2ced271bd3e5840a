#pragma once
// All four ways into a browser window that Windows offers, for the Windows desktop's
// browsers().

#include "capture/browser_access.h"

namespace zt {

browser_access windows_browser_access();

}  // namespace zt
