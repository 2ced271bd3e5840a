#include "ui/console_ui.h"

namespace zt {

std::unique_ptr<ui> create_platform_ui() { return std::make_unique<console_ui>(); }

}  // namespace zt
