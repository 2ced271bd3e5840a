// zentlow-service: the local Zentlow service for running and testing the client.
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "report.h"
#include "service.h"
#include "store.h"

namespace {

using zentlow_service::Service;
using zentlow_service::ServiceOptions;

// Used by both the manual and the message for a bare invocation, so both list the same commands.
constexpr const char* kSynopsis =
    "  zentlow-service serve --data DIR [--port N] [--cert FILE --key FILE]\n"
    "  zentlow-service report --data DIR\n"
    "  zentlow-service --help | --version\n";

constexpr const char* kUsageHint = "Run 'zentlow-service --help' for the commands and their options.\n";

// The whole manual, in the sections of a manual page: the installed program carries no other.
std::string manual() {
  // Printed for --help or -h given as the first argument. After a command, the same flag prints
  // that command's shorter usage instead.
  return std::string(
             "NAME\n"
             "  zentlow-service - the local Zentlow service, for running and testing the client\n"
             "\n"
             "SYNOPSIS\n") +
         kSynopsis +
         "\n"
         "DESCRIPTION\n"
         "  Answers every exchange of the Zentlow client over HTTPS on 127.0.0.1, serves the\n"
         "  pages the client opens in the browser and keeps what it receives in SQLite in its\n"
         "  data folder. A control interface on the same port seeds accounts, queues\n"
         "  messages, sets the global state and injects faults, for tests.\n"
         "\n"
         "  serve   answers until SIGINT or SIGTERM. At start it prints, one per line:\n"
         "          'port: N', 'ca: FILE' (the CA the client must trust, unless --cert is\n"
         "          given), 'control: URL' and 'control-token: TOKEN'; then one line per\n"
         "          exchange on standard error.\n"
         "  report  prints, for every account of the data folder, the recorded time per\n"
         "          application and per web site, one line each, longest first.\n"
         "\n"
         "  Point the client's url and api_url at 127.0.0.1:N and set ZENTLOW_CA_FILE to\n"
         "  the CA file.\n"
         "\n"
         "OPTIONS\n"
         "  --data DIR    data folder (created when missing)\n"
         "  --port N      port to listen on, 0 for a free one (default 8443)\n"
         "  --cert FILE   server certificate to use instead of the data folder's own CA\n"
         "  --key FILE    private key of --cert\n"
         "  --help, -h    print this manual, or after a command that command's usage\n"
         "  --version     print the service's version\n"
         "\n"
         "FILES\n"
         "  DIR/zentlow.db                      accounts, settings, queues and received data\n"
         "  DIR/ca.pem, DIR/ca-key.pem          the private CA, made on the first start and kept\n"
         "  DIR/server.pem, DIR/server-key.pem  the server certificate, signed by the CA\n"
         "  DIR/control_token                   the control interface's token (mode 0600)\n"
         "\n"
         "EXIT STATUS\n"
         "  0  success; serve: stopped by SIGINT or SIGTERM\n"
         "  1  no command given, no service data for report, or the service failed\n"
         "  2  an unknown command or option, or a missing or invalid value\n";
}

constexpr const char* kServeUsage =
    "Usage: zentlow-service serve --data DIR [--port N] [--cert FILE --key FILE]\n"
    "\n"
    "Serves the client's API, its browser pages and the control interface on\n"
    "https://127.0.0.1:N until interrupted. Data, certificates and the control token\n"
    "live in DIR.\n"
    "\n"
    "  --data DIR    data folder (created when missing)\n"
    "  --port N      port to listen on, 0 for a free one (default 8443)\n"
    "  --cert FILE   server certificate to use instead of the data folder's own CA\n"
    "  --key FILE    private key of --cert\n"
    "\n"
    "At start it prints, one per line: 'port: N', 'ca: FILE' (the CA to trust, unless\n"
    "--cert is given), 'control: URL' and 'control-token: TOKEN'.\n";

constexpr const char* kReportUsage =
    "Usage: zentlow-service report --data DIR\n"
    "\n"
    "Prints, for every account of the data folder, the recorded time per application\n"
    "and per web site, one line each, longest first.\n";

// Thrown for bad command lines. main turns it into exit status 2 with the usage hint, while other
// failures exit with 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "--name value" pairs; "--help" stands alone.
std::map<std::string, std::string> parse_options(const std::vector<std::string>& arguments,
                                                 const std::vector<std::string>& known) {
  // Each option takes the next argument as its value, whatever it looks like, so "--data --port"
  // makes "--port" the data folder. A repeated option keeps its last value, and "--help" may
  // appear anywhere among the options.
  std::map<std::string, std::string> options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--help" || name == "-h") {
      options["--help"] = "";
      continue;
    }
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      throw UsageError("unknown option " + name);
    }
    if (i + 1 >= arguments.size()) {
      throw UsageError(name + " needs a value");
    }
    options[name] = arguments[++i];
  }
  return options;
}

std::string required(const std::map<std::string, std::string>& options, const std::string& name) {
  const auto found = options.find(name);
  // An empty value counts as missing, so "--data ''" is refused too.
  if (found == options.end() || found->second.empty()) {
    throw UsageError(name + " is required");
  }
  return found->second;
}

int parse_port(const std::string& text) {
  std::size_t used = 0;
  int port = -1;
  try {
    // stoi skips leading spaces and stops at the first non-digit, so `used` catches trailing text:
    // "80x" stops after two of its three characters and is refused. Text that is not a number, or
    // an int out of range, makes stoi throw and leaves port at -1, which fails the range check. An
    // empty string fails the same way.
    port = std::stoi(text, &used);
  } catch (const std::exception&) {
  }
  if (used != text.size() || port < 0 || port > 65535) {
    throw UsageError("--port must be 0 to 65535");
  }
  return port;
}

int serve(const std::map<std::string, std::string>& options) {
  ServiceOptions service_options;
  service_options.data_folder = required(options, "--data");
  if (options.count("--port")) {
    service_options.port = parse_port(options.at("--port"));
  }
  // The two go together: a certificate without its key, or a key without its certificate, is a
  // usage error.
  if (options.count("--cert") != options.count("--key")) {
    throw UsageError("--cert and --key go together");
  }
  if (options.count("--cert")) {
    service_options.certificate = options.at("--cert");
    service_options.private_key = options.at("--key");
  }
  service_options.log_requests = true;

  // Block the stop signals before any thread starts, so that only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  Service service(service_options);
  // Binding comes before any output, so the printed port is the real one even when --port 0 asks
  // for a free one.
  const int port = service.bind();
  std::cout << "port: " << port << "\n";
  if (service.ca_certificate()) {
    std::cout << "ca: " << std::filesystem::absolute(*service.ca_certificate()).string() << "\n";
  }
  // std::endl flushes, so a test reading standard output through a pipe sees all four lines at
  // once rather than when the buffer fills.
  std::cout << "control: https://127.0.0.1:" << port << "/control/\n"
            << "control-token: " << service.control_token() << std::endl;

  // The server runs on its own thread while this one waits in sigwait. stop and then join end it,
  // in that order.
  std::thread server([&service] { service.run(); });
  int received = 0;
  // Returns on the first SIGINT or SIGTERM. Which one arrived is not used, and both lead to exit
  // status 0.
  sigwait(&stop_signals, &received);
  service.stop();
  server.join();
  return EXIT_SUCCESS;
}

int report(const std::map<std::string, std::string>& options) {
  const std::filesystem::path database =
      std::filesystem::path(required(options, "--data")) / "zentlow.db";
  // The database file is checked first, so a wrong folder reports "no service data" and exits 1
  // instead of being opened as a Store.
  if (!std::filesystem::exists(database)) {
    std::cerr << "zentlow-service: no service data in " << database.parent_path() << "\n";
    return EXIT_FAILURE;
  }
  zentlow_service::Store store(database.string());
  std::cout << zentlow_service::format_report(zentlow_service::build_report(store));
  return EXIT_SUCCESS;
}

int run(const std::vector<std::string>& arguments) {
  // Running with no arguments exits 1 and prints the synopsis. An unknown command is different: it
  // is a usage error with exit status 2.
  if (arguments.empty()) {
    std::cerr << "Usage:\n" << kSynopsis << kUsageHint;
    return EXIT_FAILURE;
  }
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    std::cout << manual();
    return EXIT_SUCCESS;
  }
  if (arguments[0] == "--version") {
    std::cout << ZENTLOW_VERSION << "\n";
    return EXIT_SUCCESS;
  }
  const std::string& command = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "serve") {
    // Each command accepts only its own options, so "report --port 1" fails as an unknown option.
    const auto options = parse_options(rest, {"--data", "--port", "--cert", "--key"});
    if (options.count("--help")) {
      std::cout << kServeUsage;
      return EXIT_SUCCESS;
    }
    return serve(options);
  }
  if (command == "report") {
    const auto options = parse_options(rest, {"--data"});
    if (options.count("--help")) {
      std::cout << kReportUsage;
      return EXIT_SUCCESS;
    }
    return report(options);
  }
  throw UsageError("unknown command " + command);
}

}  // namespace

// Exceptions from a command end here, including failures of the service itself. Usage errors exit
// 2 and any other std::exception exits 1. UsageError has to be caught first because it derives
// from std::runtime_error.
int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "zentlow-service: " << error.what() << "\n" << kUsageHint;
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "zentlow-service: " << error.what() << "\n";
    return EXIT_FAILURE;
  }
}
