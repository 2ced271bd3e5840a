/*
 * Gives each opened connection a steady timer on the endpoint's io service. When the timer fires
 * and the greeted callback says no hello came, the connection is closed with a policy violation.
 * Timers are held only weakly, so cancel_all reaches just the ones still waiting.
 */
#include "focus/extension_hello_deadlines.h"

#include <algorithm>
#include <string>

#include "core/debug_log.h"

namespace zt {

extension_hello_deadlines::extension_hello_deadlines(extension_endpoint& endpoint,
                                                     std::function<bool(const websocketpp::connection_hdl&)> greeted)
    : endpoint_(endpoint), greeted_(std::move(greeted)) {}

void extension_hello_deadlines::watch(const websocketpp::connection_hdl& connection) {
  // Drops the entries whose timers were released once their wait ended, so the list does not grow
  // with every connection.
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& timer) { return timer.expired(); }),
                timers_.end());
  auto timer = std::make_shared<asio::steady_timer>(endpoint_.get_io_service(), hello_time_limit);
  timers_.push_back(timer);
  // The handler's copy of the shared pointer keeps the timer alive until the wait ends. A
  // cancelled wait reports an error code, so it closes nothing.
  timer->async_wait([this, timer, connection](const asio::error_code& cancelled) {
    if (!cancelled && !greeted_(connection)) close_silent(connection);
  });
}

void extension_hello_deadlines::cancel_all() {
  for (const auto& each : timers_) {
    if (const auto timer = each.lock()) timer->cancel();
  }
  timers_.clear();
}

void extension_hello_deadlines::close_silent(const websocketpp::connection_hdl& connection) {
  const std::string reason = "No hello within " + std::to_string(hello_time_limit.count()) + " seconds";
  write_debug_log("[websocket server] Closing a connection: " + reason, log_level::url_capturing);
  websocketpp::lib::error_code ignored;  // a connection that is closing already
  endpoint_.close(connection, websocketpp::close::status::policy_violation, reason, ignored);
}

}  // namespace zt
