#pragma once
// A plain-HTTP listener on 127.0.0.1 that answers every request with "204 No Content" and keeps
// the request heads: the stand-in for a public web site when a test needs "the internet
// works", and for an HTTP proxy whose CONNECT requests a test reads.

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zt::testing {

class loopback_http_listener {
 public:
  loopback_http_listener();
  ~loopback_http_listener();
  loopback_http_listener(const loopback_http_listener&) = delete;
  loopback_http_listener& operator=(const loopback_http_listener&) = delete;

  std::string url() const;  // "http://127.0.0.1:PORT/"
  int port() const { return port_; }
  // The head (request line and header lines) of every request received so far.
  std::vector<std::string> request_heads() const;

 private:
  struct network;
  void keep_head(const std::string& head);

  std::unique_ptr<network> network_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (a connection to it is refused).
int closed_loopback_port();

}  // namespace zt::testing
