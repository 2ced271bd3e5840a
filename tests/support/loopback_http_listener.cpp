/*
 * Runs a minimal HTTP listener for tests on a free loopback port. An asio loop on thread_ accepts
 * one connection at a time, reads up to the blank line ending the request head, keeps the head,
 * answers 204 with no body and closes, then accepts the next. Heads are kept in heads_ under
 * mutex_, so request_heads can be called from any thread.
 */
#include "support/loopback_http_listener.h"

#include <asio.hpp>

namespace zt::testing {
namespace {

constexpr auto receive_limit = std::chrono::milliseconds(2000);  // how long a client may pause inside its request
constexpr std::size_t max_head_size = 16384;
constexpr char no_content[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Port 0 lets the system choose a free port.
asio::ip::tcp::endpoint any_loopback_port() { return {asio::ip::address_v4::loopback(), 0}; }

}  // namespace

// One connection at a time: reads the request head (bounded in size and time), then answers.
struct loopback_http_listener::network {
  asio::io_context io;
  // The acceptor is bound and listening on construction, so port_ is known before the loop starts.
  asio::ip::tcp::acceptor acceptor{io, any_loopback_port()};
  asio::ip::tcp::socket connection{io};
  asio::steady_timer receive_deadline{io};
  std::string head;

  void accept_next(loopback_http_listener& owner) {
    connection = asio::ip::tcp::socket(io);
    acceptor.async_accept(connection, [this, &owner](const asio::error_code& error) {
      if (error) return;
      head.clear();
      receive_deadline.expires_after(receive_limit);
      receive_deadline.async_wait([this](const asio::error_code& expired) {
        // An expiry cancels the pending read; when answer cancels the timer, the handler sees an
        // error and does nothing.
        if (!expired) connection.cancel();
      });
      asio::async_read_until(connection, asio::dynamic_buffer(head, max_head_size), "\r\n\r\n",
                             [this, &owner](const asio::error_code&, std::size_t) { answer(owner); });
    });
  }

  void answer(loopback_http_listener& owner) {
    receive_deadline.cancel();
    // The head is kept without its blank line; with no terminator the whole buffer is kept.
    owner.keep_head(head.substr(0, head.find("\r\n\r\n")));
    asio::error_code ignored;
    // sizeof counts the terminating NUL, which is not sent.
    asio::write(connection, asio::buffer(no_content, sizeof no_content - 1), ignored);
    connection.close(ignored);
    accept_next(owner);
  }
};

loopback_http_listener::loopback_http_listener() : network_(std::make_unique<network>()) {
  port_ = network_->acceptor.local_endpoint().port();
  network_->accept_next(*this);
  thread_ = std::thread([this] { network_->io.run(); });
}

loopback_http_listener::~loopback_http_listener() {
  // Stopping abandons any pending accept or read, so the join does not wait for a client.
  network_->io.stop();
  thread_.join();
}

std::string loopback_http_listener::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<std::string> loopback_http_listener::request_heads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return heads_;
}

void loopback_http_listener::keep_head(const std::string& head) {
  std::lock_guard<std::mutex> lock(mutex_);
  heads_.push_back(head);
}

int closed_loopback_port() {
  asio::io_context io;
  // Bound but never listening, then released: connections are refused.
  asio::ip::tcp::socket socket(io, any_loopback_port().protocol());
  socket.bind(any_loopback_port());
  return socket.local_endpoint().port();
}

}  // namespace zt::testing
