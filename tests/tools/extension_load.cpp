// zentlow-extension-load: puts the client's extension server under load for soak runs.
//
//   zentlow-extension-load --port N --account-key K --seconds S
//
// Repeats rounds until S seconds have passed. Each round: a crowd of connections past the
// server's connection limit, all opened at once and held without a word while a well-behaved
// extension tries to get in; a flood of messages (a stranger's hello,
// address reports, text that is not JSON, binary frames, pings) sent without reading, then an
// oversized message; connections dropped mid-handshake and mid-message; a handshake flood,
// with some connections left silent until the server's handshake time limit closes them.
// After each part a well-behaved extension must connect and have its hello accepted. Prints
// a line per round.
//
// Exit codes: 0 when every crowd was partly refused (the limit held, yet some got in), every
// flood was answered and every oversized message ended its connection, every silent
// connection was closed by the server and every well-behaved extension was answered; 1
// otherwise; 2 for a bad command line.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/raw_websocket.h"
#include "support/extension_test_client.h"

namespace {

using zt::testing::raw_websocket;
using namespace std::chrono_literals;

// Past the server's limit of 64 open connections.
constexpr int crowd_size = 80;
constexpr int handshake_flood_size = 40;
constexpr int silent_connections = 8;
// The server's handshake time limit is 5 s; the loop's thread may be busy with the flood.
constexpr auto silent_close_wait = 15s;
// A crowd that says nothing keeps its slots until the server's time limit for a hello (20 s)
// has passed; right after a crowd, the server may not have seen every close yet.
constexpr auto well_behaved_patience = 45s;

struct options {
  std::uint16_t port = 0;
  std::string account_key;
  double seconds = 0;
};

std::optional<options> read_options(int argc, char** argv) {
  options read;
  if (argc != 7) return std::nullopt;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--port") {
      read.port = static_cast<std::uint16_t>(std::atoi(argv[i + 1]));
    } else if (name == "--account-key") {
      read.account_key = argv[i + 1];
    } else if (name == "--seconds") {
      read.seconds = std::atof(argv[i + 1]);
    } else {
      return std::nullopt;
    }
  }
  if (read.port == 0 || read.account_key.empty() || read.seconds <= 0) return std::nullopt;
  return read;
}

// How often a check went as it should, and how often not.
struct outcome {
  int as_expected = 0;
  int otherwise = 0;
  void count(bool expected) { ++(expected ? as_expected : otherwise); }
};
std::ostream& operator<<(std::ostream& out, const outcome& counted) {
  return out << counted.as_expected << "/" << counted.as_expected + counted.otherwise;
}

struct tally {
  outcome crowds_limited;
  outcome floods_answered;
  outcome oversized_closed;
  outcome silent_closed;
  outcome well_behaved_answered;
};

class load {
 public:
  explicit load(const options& given) : given_(given) {}

  void round() {
    crowd();
    flood();
    well_behaved_extension();
    drops();
    handshake_flood();
    well_behaved_extension();
  }

  const tally& counts() const { return counts_; }

 private:
  // A stranger's hello: its answer says not valid, and the addresses it reports are ignored.
  // (An accepted reporter that goes away takes the current address with it, which would
  // starve the real extension of its block commands, as designed.)
  static std::string stranger_hello() {
    return R"({"message_id":0,"protocol_version":1,"account_key":"not-this-account"})";
  }

  // Opens them all before any closes: those past the limit are refused. The rest say nothing
  // while a well-behaved extension tries to get in.
  void crowd() {
    std::vector<std::unique_ptr<raw_websocket>> crowd;
    for (int i = 0; i < crowd_size; ++i) crowd.push_back(std::make_unique<raw_websocket>(given_.port));
    int opened = 0;
    for (auto& each : crowd) opened += each->open(2s) ? 1 : 0;
    counts_.crowds_limited.count(opened > 0 && opened < crowd_size);
    well_behaved_extension();
  }

  // A hello, then messages of every kind without reading; the hello's answer must still come,
  // and a message past the size limit must end the connection.
  void flood() {
    raw_websocket flooding(given_.port);
    if (!flooding.open(5s)) {
      counts_.floods_answered.count(false);
      return;
    }
    std::string burst = raw_websocket::frame(1, stranger_hello());
    for (int i = 0; i < 400; ++i) {
      burst += raw_websocket::frame(1, R"({"message_id":2,"url":"https://news.example.com/today?n=)" +
                                           std::to_string(i) + "\"}");
      burst += raw_websocket::frame(1, "not json " + std::to_string(i));
      burst += raw_websocket::frame(2, std::string(100, '\x01'));
      burst += raw_websocket::frame(9, "ping");
    }
    counts_.floods_answered.count(flooding.send(burst) && flooding.read_until(R"("valid":false)", 10s));
    flooding.send(raw_websocket::frame(1, std::string(70 * 1024, 'x')));
    counts_.oversized_closed.count(flooding.closed_by_server(10s));
  }

  // Connections that stop in the middle of the handshake or of a frame and go away.
  void drops() {
    const std::string request = raw_websocket::handshake_request(given_.port);
    for (std::size_t cut : {std::size_t{1}, request.size() / 2, request.size() - 1}) {
      raw_websocket dropped(given_.port);
      dropped.send(request.substr(0, cut));
    }
    const std::string message = raw_websocket::frame(1, std::string(1000, 'y'));
    for (std::size_t cut : {std::size_t{1}, std::size_t{6}, message.size() / 2}) {
      raw_websocket dropped(given_.port);
      if (dropped.open(5s)) dropped.send(message.substr(0, cut));
    }
  }

  // Many connections opened and dropped at once, some after half a request; a few stay silent
  // and must be closed by the server's handshake time limit.
  void handshake_flood() {
    std::vector<std::unique_ptr<raw_websocket>> silent;
    for (int i = 0; i < silent_connections; ++i) silent.push_back(std::make_unique<raw_websocket>(given_.port));
    const std::string half_request = raw_websocket::handshake_request(given_.port).substr(0, 40);
    for (int i = 0; i < handshake_flood_size; ++i) {
      raw_websocket dropped(given_.port);
      if (i % 2 == 0) dropped.send(half_request);
    }
    for (auto& each : silent) counts_.silent_closed.count(each->closed_by_server(silent_close_wait));
  }

  // A real extension's connection and hello; refused ones try again for a while.
  void well_behaved_extension() {
    const auto give_up = std::chrono::steady_clock::now() + well_behaved_patience;
    while (std::chrono::steady_clock::now() < give_up) {
      zt::testing::extension_test_client extension;
      if (!extension.connect(given_.port)) {
        std::this_thread::sleep_for(200ms);
        continue;
      }
      extension.send_hello(given_.account_key);
      const std::optional<std::string> reply = extension.next_message();
      if (reply && reply->find(R"("valid":true)") != std::string::npos) {
        counts_.well_behaved_answered.count(true);
        return;
      }
    }
    counts_.well_behaved_answered.count(false);
    std::cout << "a well-behaved extension was not answered" << std::endl;
  }

  const options given_;
  tally counts_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<options> given = read_options(argc, argv);
  if (!given) {
    std::cerr << "usage: zentlow-extension-load --port N --account-key K --seconds S\n";
    return 2;
  }
  load server_load(*given);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(given->seconds);
  int rounds = 0;
  while (std::chrono::steady_clock::now() < end) {
    server_load.round();
    ++rounds;
    const tally& so_far = server_load.counts();
    std::cout << "round " << rounds << ": crowds limited " << so_far.crowds_limited << ", floods answered "
              << so_far.floods_answered << ", oversized closed " << so_far.oversized_closed << ", silent closed "
              << so_far.silent_closed << ", well-behaved answered " << so_far.well_behaved_answered << std::endl;
  }
  const tally& total = server_load.counts();
  const bool served = total.crowds_limited.otherwise == 0 && total.floods_answered.otherwise == 0 && total.oversized_closed.otherwise == 0 &&
                      total.silent_closed.otherwise == 0 && total.well_behaved_answered.otherwise == 0;
  return served ? 0 : 1;
}
