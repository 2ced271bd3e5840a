/*
 * Both calls hand the target to the current desktop and only log a failure, tagged with the
 * caller's name, at error and debug level; nothing is returned.
 */
#include "ui/open_web_page.h"

#include "capture/desktop.h"
#include "core/debug_log.h"

namespace zt {
namespace {

void log_failure(bool opened, const std::string& tag, const std::string& what) {
  if (!opened) write_debug_log(tag + " could not open " + what, log_level::errors | log_level::debug);
}

}  // namespace

void ux_open_url(const std::string& url) { log_failure(current_desktop()->open_url(url), "[ui:ux_open_url]", url); }

void open_folder(const std::string& path) {
  log_failure(current_desktop()->open_folder(path), "[ui:open_folder]", path);
}

}  // namespace zt
