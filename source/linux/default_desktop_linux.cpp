#include <cstdlib>

#include "capture/desktop.h"
#include "linux/session_desktop.h"

namespace zt::platform {

std::shared_ptr<desktop> default_desktop() { return session_desktop(std::getenv("DISPLAY")); }

}  // namespace zt::platform
