/*
 * Opens a blocking TCP connection to the loopback port in the constructor and appends every byte
 * it reads to received_, which open(), read_until() and closed_by_server() search or watch.
 * receive() is the only reader. It polls with a time limit, so no call blocks past its wait.
 * drop() closes the socket and sets it to -1, which every later send or receive sees through
 * connected().
 */
#include "support/raw_websocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zt::testing {

raw_websocket::raw_websocket(std::uint16_t port) : port_(port) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A refused connection leaves socket_ at -1, so connected() reports false and every later call
  // fails at once.
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) drop();
}

raw_websocket::~raw_websocket() { drop(); }

std::string raw_websocket::handshake_request(std::uint16_t port) {
  return "GET /?ztext HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

std::string raw_websocket::frame(int opcode, const std::string& payload) {
  // The first byte carries the FIN bit above the opcode, so each message goes out as a single
  // unfragmented frame.
  std::string bytes(1, static_cast<char>(0x80 | opcode));
  const std::uint64_t length = payload.size();
  // A length up to 125 fits in the second byte. Up to 65535 takes two big-endian bytes after 126,
  // and anything larger takes eight after 127. The 0x80 bit marks the frame as masked. For
  // example, a 1000-byte payload gives 0xFE, 0x03, 0xE8.
  if (length < 126) {
    bytes += static_cast<char>(0x80 | length);
  } else if (length <= 0xFFFF) {
    bytes += static_cast<char>(0x80 | 126);
    for (int shift = 8; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xFF);
  } else {
    bytes += static_cast<char>(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>((length >> shift) & 0xFF);
  }
  const unsigned char mask[4] = {0x37, 0xFA, 0x21, 0x3D};
  bytes.append(reinterpret_cast<const char*>(mask), sizeof mask);
  // Each payload byte is XORed with the mask byte at its position modulo 4.
  for (std::size_t i = 0; i < payload.size(); ++i) bytes += static_cast<char>(payload[i] ^ mask[i % 4]);
  return bytes;
}

bool raw_websocket::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (connected() && sent < bytes.size()) {
    const ssize_t written = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // A failed or zero-byte send ends the attempt. MSG_NOSIGNAL keeps a closed peer from raising
    // SIGPIPE.
    if (written <= 0) return false;
    sent += static_cast<std::size_t>(written);
  }
  return connected();
}

bool raw_websocket::open(std::chrono::milliseconds wait) {
  // Only the prefix of the status line is checked; the rest of the answer's head is not examined.
  return send(handshake_request(port_)) && read_until("\r\n\r\n", wait) &&
         received_.rfind("HTTP/1.1 101", 0) == 0;
}

bool raw_websocket::read_until(const std::string& text, std::chrono::milliseconds wait) {
  const auto give_up = std::chrono::steady_clock::now() + wait;
  while (received_.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
    // The remaining time shrinks with each receive, so many small arrivals still end at the
    // original deadline.
    if (left.count() <= 0 || !receive(left)) return false;
  }
  return true;
}

bool raw_websocket::closed_by_server(std::chrono::milliseconds wait) {
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // receive() returns false only when recv reports end or error, or when the socket was already
    // dropped. A quiet poll time-out keeps the loop going until the deadline passes.
    if (!receive(left)) return true;
  }
}

bool raw_websocket::receive(std::chrono::milliseconds wait) {
  if (!connected()) return false;
  pollfd readable{socket_, POLLIN, 0};
  // A poll time-out or poll error returns true: no data arrived, but the connection is not known
  // to be over.
  if (::poll(&readable, 1, static_cast<int>(wait.count())) <= 0) return true;
  char buffer[4096];
  const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  // Only the latest bytes matter to read_until; a flood's answers need not pile up here.
  if (received_.size() > 1 << 20) received_.erase(0, received_.size() - 4096);
  received_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

void raw_websocket::drop() {
  if (socket_ < 0) return;
  ::close(socket_);
  socket_ = -1;
}

}  // namespace zt::testing
