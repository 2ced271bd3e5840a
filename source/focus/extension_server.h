#pragma once
// The WebSocket server on 127.0.0.1 that the service's browser extensions talk to: they
// report the address of their active tab and receive block commands. The server runs while
// it has holders (the daemon, each websocket grabber); its network loop has a thread of its
// own.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/time_utils.h"

namespace zt {

class config;

class extension_server {
 public:
  static constexpr int protocol_version = 1;
  // A reported address is used for this long.
  static constexpr duration address_lifetime = seconds(180);
  // Incoming messages larger than this are refused.
  static constexpr std::size_t message_size_limit = 64 * 1024;
  // A connection whose opening handshake takes longer is closed: connections that open and
  // never finish cannot keep the connection limit's slots from real extensions for long.
  static constexpr std::chrono::milliseconds handshake_time_limit{5000};

  // The ports tried in order.
  static const std::vector<std::uint16_t>& candidate_ports();

  explicit extension_server(config& settings, std::vector<std::uint16_t> ports = candidate_ports());
  // Stops the server if it still runs.
  ~extension_server();
  extension_server(const extension_server&) = delete;
  extension_server& operator=(const extension_server&) = delete;

  // Starts the server unless it runs and takes one usage; false (no usage taken) when no
  // port could be used. Start and stop are never called concurrently.
  bool start();
  // Gives back one usage; the last one stops the server (connections closed with 1000).
  void stop();
  // At program exit: stops the server whatever usages remain (websocket grabbers that live on
  // in the daemon still hold theirs) and refuses every later start, so that its network
  // thread never outlives the program. Later releases do nothing.
  void shut_down();

  struct current_address {
    std::string url;
    bool fresh = false;  // not empty, its connection still open, at most address_lifetime old
  };
  current_address get_current_url();

  // Sends `text` to every connection whose hello was accepted; false on the first failure.
  bool broadcast(const std::string& text);

  // The port listened on; 0 while stopped.
  std::uint16_t port() const;
  int usage_count() const;

 private:
  class implementation;
  std::unique_ptr<implementation> impl_;
};

// The process-wide server over the process-wide configuration.
extension_server& extension_server_instance();

}  // namespace zt
