#include "focus/websocket_url_grabber.h"

#include "core/debug_log.h"
#include "focus/extension_messages.h"
#include "focus/extension_server.h"
#include "focus/url_blocking.h"

namespace zt {

common_extended_info_grabber_url_websocket::common_extended_info_grabber_url_websocket(
    config& settings, std::string application_name, std::string browser_key, std::string path_id,
    extension_server& server, url_blocking& blocking)
    : extended_info_grabber(settings, std::move(application_name), std::move(browser_key), std::move(path_id)),
      server_(server),
      blocking_(blocking),
      server_started_(server.start()) {}

common_extended_info_grabber_url_websocket::~common_extended_info_grabber_url_websocket() {
  if (server_started_) server_.stop();
}

std::string common_extended_info_grabber_url_websocket::get_extended_info() {
  const extension_server::current_address current = server_.get_current_url();
  if (!current.fresh) return std::string();
  std::string redirect_url;
  if (blocking_.shouldBlockURL(current.url, redirect_url)) {
    const std::string command = extension_messages::block_command(current.url, redirect_url, blocking_.secondsLeft());
    server_.broadcast(command);
    write_debug_log("[websocket server] sending (next line):\n\"" + command + "\"", log_level::url_capturing);
  }
  // The extension carries the block out; the scanner still records the address.
  return current.url;
}

}  // namespace zt
