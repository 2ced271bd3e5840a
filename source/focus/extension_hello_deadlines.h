#pragma once
// The time an extension has to say hello once its handshake is done. A connection that stays
// silent is closed: otherwise local processes that finish handshakes and say nothing more
// would keep the connection limit's slots from real extensions for as long as they like.
// Runs on the network thread.

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "focus/extension_endpoint.h"

namespace zt {

class extension_hello_deadlines {
 public:
  // Browsers send their hello as soon as the connection opens.
  static constexpr std::chrono::seconds hello_time_limit{20};

  // `greeted`: whether the connection has said hello (or is gone). `endpoint` is initialised
  // for asio.
  extension_hello_deadlines(extension_endpoint& endpoint,
                            std::function<bool(const websocketpp::connection_hdl&)> greeted);

  // Starts the time limit of a connection whose handshake is done.
  void watch(const websocketpp::connection_hdl& connection);
  // Ends every running time limit, so that none keeps the network loop, and a stop, waiting.
  void cancel_all();

 private:
  // Closes with 1008 (policy violation).
  void close_silent(const websocketpp::connection_hdl& connection);

  extension_endpoint& endpoint_;
  std::function<bool(const websocketpp::connection_hdl&)> greeted_;
  // Owned by their waits; expired once a wait has ended.
  std::vector<std::weak_ptr<asio::steady_timer>> timers_;
};

}  // namespace zt
