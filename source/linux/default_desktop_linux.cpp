// Until a native desktop backend exists, the client runs on an empty simulated desktop:
// nothing in front, never idle.
#include "capture/desktop.h"
#include "simulated/simulated_desktop.h"

namespace zt::platform {

std::shared_ptr<desktop> default_desktop() { return std::make_shared<simulated_desktop>(); }

}  // namespace zt::platform
