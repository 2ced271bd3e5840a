#pragma once
// A browser extension's side of the client's local WebSocket channel, for tests: connects to
// the extension server on 127.0.0.1, sends what the test says, and collects what the server
// sends and how it closed the connection. Its network loop runs on a thread of its own.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zt::testing {

class extension_test_client {
 public:
  // The longest any wait of this client lasts; loopback answers come in milliseconds.
  static constexpr std::chrono::milliseconds patience{5000};

  struct close_status {
    int code = 0;
    std::string reason;
  };

  extension_test_client();
  // Closes the connection if it is open, then ends the network loop.
  ~extension_test_client();
  extension_test_client(const extension_test_client&) = delete;
  extension_test_client& operator=(const extension_test_client&) = delete;

  // Hands every message to `handler` (on the network thread) instead of keeping it. Set it
  // before connecting.
  void on_message(std::function<void(const std::string&)> handler);

  // Opens ws://127.0.0.1:<port><target>, with the Origin header when `origin` is not empty.
  // True once the handshake is accepted; false when it is refused or fails.
  bool connect(std::uint16_t port, const std::string& target = "/?ztext", const std::string& origin = "");

  bool send(const std::string& text);
  bool send_hello(const std::string& account_key, int protocol_version = 1);
  bool send_address(const std::string& url);

  // The next kept message, waiting up to `wait`; nothing when none came.
  std::optional<std::string> next_message(std::chrono::milliseconds wait = patience);
  // How the server closed the connection, waiting up to `wait` for the close.
  std::optional<close_status> wait_for_close(std::chrono::milliseconds wait = patience);
  // Closes the connection from this side and waits until it is closed.
  void close();

 private:
  struct endpoint;
  enum class state { idle, connecting, open, failed, closed };

  std::unique_ptr<endpoint> endpoint_;
  std::thread network_thread_;

  std::mutex mutex_;
  std::condition_variable changed_;
  state state_ = state::idle;
  std::deque<std::string> messages_;
  std::function<void(const std::string&)> message_handler_;
  close_status closed_by_server_;
};

}  // namespace zt::testing
