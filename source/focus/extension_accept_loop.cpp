#include "focus/extension_accept_loop.h"

#include <cstdint>
#include <string>

#include "core/debug_log.h"

namespace zt {
namespace {

constexpr std::uint32_t errors_and_urls = log_level::errors | log_level::url_capturing;

// Frees a connection that was never started, without its fail handler: no attempt was made.
void discard(const extension_endpoint::connection_ptr& connection) {
  connection->set_fail_handler(nullptr);
  connection->terminate(websocketpp::lib::error_code());
}

}  // namespace

extension_accept_loop::extension_accept_loop(extension_endpoint& endpoint)
    : endpoint_(endpoint), retry_timer_(endpoint.get_io_service()) {}

void extension_accept_loop::start(websocketpp::lib::error_code& error) {
  stopped_ = false;
  failing_ = false;
  refusing_ = false;
  error = accept_next();
}

void extension_accept_loop::stop() {
  stopped_ = true;
  retry_timer_.cancel();
}

websocketpp::lib::error_code extension_accept_loop::accept_next() {
  const extension_endpoint::connection_ptr connection = endpoint_.get_connection();
  websocketpp::lib::error_code error;
  endpoint_.async_accept(
      connection,
      [this, connection](const websocketpp::lib::error_code& result) { accepted(connection, result); }, error);
  if (error) discard(connection);
  return error;
}

void extension_accept_loop::accepted(const extension_endpoint::connection_ptr& connection,
                                     const websocketpp::lib::error_code& error) {
  if (error) {
    discard(connection);
    // Listening stopped: the waiting accept was given up.
    if (stopped_ || !endpoint_.is_listening()) return;
    retry_later(error);
    return;
  }
  failing_ = false;
  if (open_connections_ >= connection_limit) {
    refuse(connection);
  } else {
    refusing_ = false;
    ++open_connections_;
    // Runs once for every started connection, however it ends.
    connection->set_termination_handler([this](const extension_endpoint::connection_ptr&) { --open_connections_; });
    connection->start();
  }
  accept_next();
}

void extension_accept_loop::retry_later(const websocketpp::lib::error_code& error) {
  if (!failing_) {
    write_debug_log("[websocket_server] Failed to accept a connection, trying again every second: " + error.message(),
                    errors_and_urls);
  }
  failing_ = true;
  retry_timer_.expires_after(retry_delay);
  retry_timer_.async_wait([this](const asio::error_code& cancelled) {
    if (!cancelled && !stopped_) accept_next();
  });
}

void extension_accept_loop::refuse(const extension_endpoint::connection_ptr& connection) {
  if (!refusing_) {
    write_debug_log("[websocket server] Refused a connection: " + std::to_string(connection_limit) +
                        " connections are open",
                    errors_and_urls);
  }
  refusing_ = true;
  discard(connection);
}

}  // namespace zt
