#pragma once
// The extension server's connection records and the address reported last. The network
// thread adds, updates and removes records; the scanning thread reads the address and walks
// the records to broadcast. One lock guards all of it.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/time_utils.h"
#include "focus/extension_server.h"

namespace zt {

class extension_connections {
 public:
  // A connection, not owned (websocketpp's connection handle).
  using handle = std::weak_ptr<void>;

  // Records a connection whose handshake was accepted; its hello is not accepted yet.
  void add(const handle& connection);
  // Forgets a connection that closed or failed; `word` says which in the log line. Clears the
  // current address when this connection reported it.
  void remove(const handle& connection, const std::string& word);

  // Records the connection's hello and whether it was accepted.
  void set_valid(const handle& connection, bool valid);
  // Whether the connection has said hello; true for one no longer recorded.
  bool greeted(const handle& connection);
  // Makes `url` the current address; false (nothing changed) unless the connection's hello
  // was accepted.
  bool set_current_url(const handle& connection, std::string url, time_point reported_at);

  // The current address; fresh while it is no older than `lifetime` at `at` and its
  // connection is still recorded.
  extension_server::current_address current_url(time_point at, duration lifetime);

  std::vector<handle> handles();

  // Calls `send` for each connection whose hello was accepted, in list order, until it
  // returns false; holds the lock throughout. False when a send failed.
  bool send_to_valid(const std::function<bool(const handle&)>& send);

 private:
  struct record {
    handle connection;
    bool valid = false;
    bool greeted = false;
  };
  record* find(const handle& connection);

  std::mutex connections_lock_;
  std::vector<record> connections_;
  std::string current_url_;
  handle current_url_connection_;
  time_point current_url_time_ = 0;
};

}  // namespace zt
