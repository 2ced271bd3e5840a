#pragma once
// A WebSocket client's side of a TCP connection to 127.0.0.1 at the byte level, for load
// tests that must misbehave where a real client library never would: stop mid-handshake or
// mid-frame, flood without reading, send oversized frames. Blocking, with a time limit on
// every read.

#include <chrono>
#include <cstdint>
#include <string>

namespace zt::testing {

class raw_websocket {
 public:
  // Connects at once; connected() tells whether it worked.
  explicit raw_websocket(std::uint16_t port);
  ~raw_websocket();
  raw_websocket(const raw_websocket&) = delete;
  raw_websocket& operator=(const raw_websocket&) = delete;

  bool connected() const { return socket_ >= 0; }

  // The opening request for /?ztext.
  static std::string handshake_request(std::uint16_t port);
  // A masked client frame: FIN set, `opcode` (1 text, 2 binary, 9 ping), the whole payload.
  static std::string frame(int opcode, const std::string& payload);

  // Sends all of `bytes`; false when the connection failed.
  bool send(const std::string& bytes);
  // Sends the opening request and reads the answer; true on "101 Switching Protocols".
  bool open(std::chrono::milliseconds wait);
  // Reads what the server sends until `text` appears in it; false when the connection closes
  // or `wait` passes first.
  bool read_until(const std::string& text, std::chrono::milliseconds wait);
  // True once the server has closed the connection (or reset it) within `wait`.
  bool closed_by_server(std::chrono::milliseconds wait);
  // Drops the connection at once, without a closing handshake.
  void drop();

 private:
  // Appends what arrives within `wait` to received_; false when the connection ended.
  bool receive(std::chrono::milliseconds wait);

  std::uint16_t port_;
  int socket_ = -1;
  std::string received_;
};

}  // namespace zt::testing
