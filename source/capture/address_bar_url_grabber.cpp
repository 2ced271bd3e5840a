#include "capture/address_bar_url_grabber.h"

#include <sstream>

#include "core/debug_log.h"
#include "focus/url_blocking.h"

namespace zt {
namespace {

void trace(const std::string& message) { write_debug_log(message, log_level::url_capturing); }

std::string handle_text(window_handle window) {
  std::ostringstream text;
  text << "0x" << std::hex << window;
  return text.str();
}

}  // namespace

address_bar_url_grabber::address_bar_url_grabber(config& settings, std::string application_name,
                                                 std::string browser_key, std::string path_id, window_tree& windows,
                                                 url_blocking& blocking)
    : extended_info_grabber(settings, std::move(application_name), std::move(browser_key), std::move(path_id)),
      windows_(windows),
      blocking_(blocking) {
  write_debug_log("[windows_extended_info_grabber_url_ie]ctor", log_level::lifetime);
}

address_bar_url_grabber::~address_bar_url_grabber() {
  write_debug_log("[windows_extended_info_grabber_url_ie]dtor", log_level::lifetime);
}

bool address_bar_url_grabber::is_address_bar(const std::string& application_name, const std::string& class_name) {
  return (application_name == "iexplore" && class_name == "Edit") ||
         (application_name == "chrome" && class_name == "Chrome_OmniboxView");
}

std::string address_bar_url_grabber::get_extended_info() {
  url_.clear();
  search_below(windows_.foreground_window());
  return url_;
}

bool address_bar_url_grabber::search_below(window_handle window) {
  window_handle child = windows_.first_child(window);
  trace("[url_ie]browser_handle: " + handle_text(child));
  for (int examined = 0; child != 0 && examined < sibling_limit; ++examined) {
    if (read_address_bar(child) || search_below(child)) return true;
    child = windows_.next_sibling(child);
  }
  return false;
}

bool address_bar_url_grabber::read_address_bar(window_handle window) {
  unsigned long error = 0;
  const std::optional<std::string> class_name = windows_.class_name(window, error);
  if (!class_name) trace("[url_ie]GetClassName error: " + std::to_string(error));
  trace("  Class Name: " + class_name.value_or(std::string()));
  if (!class_name || !is_address_bar(application_name(), *class_name)) return false;

  const long length = windows_.text_length(window);
  trace("[url_ie]SendMessage WM_GETNEXTLENGTH result: " + std::to_string(length));
  if (length <= 0 || length >= text_length_limit) return false;
  const window_text read = windows_.text(window, length);
  trace("[url_ie]SendMessage WM_GETTEXT result: " + std::to_string(read.copied));
  trace("    WM_GETTEXT: " + read.text);
  url_ = read.text;

  std::string redirect_url;
  if (blocking_.shouldBlockURL(url_, redirect_url)) {
    windows_.set_text(window, redirect_url);
    windows_.press_enter(window);
  }
  return true;
}

}  // namespace zt
