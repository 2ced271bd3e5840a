#include "capture/desktop.h"
#include "windows/windows_desktop.h"

namespace zt::platform {

std::shared_ptr<desktop> default_desktop() { return std::make_shared<windows_desktop>(); }

}  // namespace zt::platform
