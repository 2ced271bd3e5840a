// Linux builds carry no crash-reporting library; the system's own core dumps serve.
#include "lifecycle/crash_reporting.h"

namespace zt::platform {

std::unique_ptr<crash_reporting> start_crash_reporting() { return std::make_unique<crash_reporting>(); }

}  // namespace zt::platform
