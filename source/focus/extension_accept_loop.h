#pragma once
// Accepts the extension server's connections in place of websocketpp's own loop, which tries
// again at once when accepting fails: out of descriptors, that spins the network thread and
// floods the log. Here a failing accept waits before the next try, and connections beyond a
// limit are refused, so that local processes cannot take every descriptor of the client.
// Everything but start runs on the network thread.

#include <chrono>
#include <cstddef>

#include "focus/extension_endpoint.h"

namespace zt {

class extension_accept_loop {
 public:
  // Open connections, in their handshake or after it; browsers open one each.
  static constexpr std::size_t connection_limit = 64;
  static constexpr std::chrono::milliseconds retry_delay{1000};

  // `endpoint` is initialised for asio.
  explicit extension_accept_loop(extension_endpoint& endpoint);

  // Waits for the first connection; an error when the endpoint does not listen. Called before
  // the network loop runs.
  void start(websocketpp::lib::error_code& error);
  // Ends a wait before the next try; the waiting accept itself ends when listening stops.
  void stop();

  std::size_t open_connections() const { return open_connections_; }

 private:
  // Waits for the next connection; an error when the endpoint does not listen (any more).
  websocketpp::lib::error_code accept_next();
  void accepted(const extension_endpoint::connection_ptr& connection, const websocketpp::lib::error_code& error);
  void retry_later(const websocketpp::lib::error_code& error);
  void refuse(const extension_endpoint::connection_ptr& connection);

  extension_endpoint& endpoint_;
  asio::steady_timer retry_timer_;
  bool stopped_ = false;
  std::size_t open_connections_ = 0;
  // Each streak of failures or refusals is logged once.
  bool failing_ = false;
  bool refusing_ = false;
};

}  // namespace zt
