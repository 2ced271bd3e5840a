#include "support/loopback_http_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zt::testing {
namespace {

constexpr int accept_poll_ms = 20;   // how soon the listener notices it is stopping
constexpr int receive_poll_ms = 2000;  // how long a client may pause inside its request
constexpr std::size_t max_head_size = 16384;
constexpr char no_content[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// A TCP socket bound to an ephemeral port of 127.0.0.1; returns the port.
int bind_loopback(int socket_fd) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("bind failed");
  }
  socklen_t length = sizeof address;
  getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

bool readable(int socket_fd, int timeout_ms) {
  pollfd waiting{socket_fd, POLLIN, 0};
  return poll(&waiting, 1, timeout_ms) > 0;
}

}  // namespace

// Reads the request head (bounded), then answers.
void loopback_http_listener::answer(int connection) {
  std::string head;
  char chunk[1024];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < max_head_size &&
         readable(connection, receive_poll_ms)) {
    const ssize_t received = recv(connection, chunk, sizeof chunk, 0);
    if (received <= 0) break;
    head.append(chunk, static_cast<size_t>(received));
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    heads_.push_back(head.substr(0, head.find("\r\n\r\n")));
  }
  send(connection, no_content, sizeof no_content - 1, MSG_NOSIGNAL);
  close(connection);
}

loopback_http_listener::loopback_http_listener() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
  port_ = bind_loopback(socket_);
  listen(socket_, 8);
  thread_ = std::thread([this] { serve(); });
}

loopback_http_listener::~loopback_http_listener() {
  stopping_ = true;
  thread_.join();
  close(socket_);
}

std::string loopback_http_listener::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<std::string> loopback_http_listener::request_heads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return heads_;
}

void loopback_http_listener::serve() {
  while (!stopping_) {
    if (!readable(socket_, accept_poll_ms)) continue;
    const int connection = accept(socket_, nullptr, nullptr);
    if (connection >= 0) answer(connection);
  }
}

int closed_loopback_port() {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  const int port = bind_loopback(socket_fd);
  close(socket_fd);  // bound but never listening, then released: connections are refused
  return port;
}

}  // namespace zt::testing
