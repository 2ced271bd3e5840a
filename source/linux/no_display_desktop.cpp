#include "linux/no_display_desktop.h"

#include "linux/nobody_at_the_screen.h"

namespace zt {

std::unique_ptr<grabber> no_display_desktop::create_grabber(config& settings) { return empty_.create_grabber(settings); }

double no_display_desktop::idle_seconds() { return nobody_at_the_screen_idle_seconds; }

bool no_display_desktop::display_off() { return true; }

bool no_display_desktop::open_url(const std::string& url) { return empty_.open_url(url); }

bool no_display_desktop::open_folder(const std::string& path) { return empty_.open_folder(path); }

}  // namespace zt
