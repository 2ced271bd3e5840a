// zentlow-test-extension: stands in for a browser extension in end-to-end tests.
//
//   zentlow-test-extension --port N --account-key K [--origin O] [--url U]... [--seconds S]
//                          [--every R]
//
// Connects to ws://127.0.0.1:N/?ztext (sending the Origin header O when given), sends the
// hello with account key K and protocol version 1, then reports each U, in order, as the
// address of the active tab. Every message it receives is printed on a line of its own to
// standard output, flushed at once. It runs until standard input closes, SIGTERM arrives or
// the server closes the connection; with --seconds it runs S seconds instead of watching
// standard input (for callers without one). With --every it reports the last U again every R
// seconds, as a browser does while its tab stays open (a report is used for three minutes).
//
// Exit codes: 0 after a connection, 1 when the handshake was refused or failed, 2 for a bad
// command line.

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/extension_test_client.h"

namespace {

volatile std::sig_atomic_t terminate_requested = 0;

struct options {
  int port = 0;
  std::string account_key;
  std::string origin;
  std::vector<std::string> urls;
  std::optional<double> seconds;
  std::optional<double> every;
};

std::optional<options> read_options(int argc, char** argv) {
  options read;
  bool has_key = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--port") {
      read.port = std::atoi(value.c_str());
    } else if (name == "--account-key") {
      read.account_key = value;
      has_key = true;
    } else if (name == "--origin") {
      read.origin = value;
    } else if (name == "--url") {
      read.urls.push_back(value);
    } else if (name == "--seconds") {
      read.seconds = std::atof(value.c_str());
    } else if (name == "--every") {
      read.every = std::atof(value.c_str());
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0 || read.port <= 0 || read.port > 65535 || !has_key) return std::nullopt;
  if (read.every && (*read.every <= 0 || read.urls.empty())) return std::nullopt;
  return read;
}

// True once standard input has closed; reads (and drops) what is waiting, never blocks.
bool input_closed() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return false;
  char discarded[256];
  return read(STDIN_FILENO, discarded, sizeof discarded) <= 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<options> given = read_options(argc, argv);
  if (!given) {
    std::cerr << "usage: zentlow-test-extension --port N --account-key K [--origin O] [--url U]... [--seconds S]"
                 " [--every R]\n";
    return 2;
  }
  std::signal(SIGTERM, [](int) { terminate_requested = 1; });

  zt::testing::extension_test_client extension;
  extension.on_message([](const std::string& message) { std::cout << message << std::endl; });
  if (!extension.connect(static_cast<std::uint16_t>(given->port), "/?ztext", given->origin)) {
    std::cerr << "zentlow-test-extension: the server refused the connection\n";
    return 1;
  }
  extension.send_hello(given->account_key);
  for (const std::string& url : given->urls) extension.send_address(url);

  using steady = std::chrono::steady_clock;
  const auto run_for = std::chrono::duration<double>(given->seconds.value_or(0));
  const steady::time_point deadline = steady::now() + std::chrono::duration_cast<steady::duration>(run_for);
  const auto report_every = std::chrono::duration_cast<steady::duration>(
      std::chrono::duration<double>(given->every.value_or(0)));
  steady::time_point next_report = steady::now() + report_every;
  while (!terminate_requested) {
    if (given->every && steady::now() >= next_report) {
      extension.send_address(given->urls.back());
      next_report += report_every;
    }
    if (extension.wait_for_close(std::chrono::milliseconds(100))) break;
    if (given->seconds ? steady::now() >= deadline : input_closed()) break;
  }
  return 0;
}
