/*
 * Fits FocusManager and the configuration to the scanner's application_blocker interface. The
 * block decision comes from the focus session, the blocking page's address is built from the
 * configured web host, and window-title unblocking is handed to a free function.
 */
#include "focus/focus_application_blocker.h"

#include "capture/window_title_unblock.h"
#include "config/config.h"
#include "focus/focus_manager.h"
#include "ui/open_web_page.h"
#include "ui/web_page_addresses.h"

namespace zt {

focus_application_blocker::focus_application_blocker(FocusManager& focus, config& settings)
    : focus_(focus), settings_(settings) {}

bool focus_application_blocker::should_block(const std::string& application_name) {
  return focus_.shouldBlockApp(application_name);
}

void focus_application_blocker::show_blocking_page(const std::string& application_name) {
  ux_open_url(blocked_app_page_url(settings_.url.get(), application_name));
}

void focus_application_blocker::unblock_by_window_title(const std::string& window_title) {
  zt::unblock_by_window_title(focus_, window_title);
}

}  // namespace zt
