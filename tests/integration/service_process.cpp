#include "integration/service_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace zt::testing {
namespace {

// Certificate generation is slow under the sanitizers.
constexpr auto start_limit = std::chrono::seconds(60);

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void run_service(const std::string& binary, const std::string& data_folder,
                              const std::string& log_path, int output) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test
  dup2(output, STDOUT_FILENO);
  const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (log >= 0) dup2(log, STDERR_FILENO);
  execl(binary.c_str(), binary.c_str(), "serve", "--data", data_folder.c_str(), "--port", "0",
        static_cast<char*>(nullptr));
  _exit(127);
}

// The value of "name: value" when `line` is such a line.
bool read_field(const std::string& line, const std::string& name, std::string& value) {
  const std::string prefix = name + ": ";
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  value = line.substr(prefix.size());
  return true;
}

// Reads start lines until the control token, the last of them, has arrived.
service_endpoints read_start_lines(int input) {
  service_endpoints endpoints;
  std::string pending;
  std::string port;
  const auto deadline = std::chrono::steady_clock::now() + start_limit;
  while (endpoints.control_token.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{input, POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
      throw std::runtime_error("zentlow-service did not start in time");
    }
    char chunk[512];
    const ssize_t received = read(input, chunk, sizeof chunk);
    if (received <= 0) throw std::runtime_error("zentlow-service ended at start: " + pending);
    pending.append(chunk, static_cast<size_t>(received));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      read_field(line, "port", port);
      read_field(line, "ca", endpoints.ca_file);
      read_field(line, "control-token", endpoints.control_token);
    }
  }
  endpoints.port = std::stoi(port);
  return endpoints;
}

}  // namespace

service_process::service_process(const std::string& binary, const std::string& data_folder) {
  const std::string log_path = data_folder + "/service.log";
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(pipe_ends[0]);
    run_service(binary, data_folder, log_path, pipe_ends[1]);
  }
  close(pipe_ends[1]);
  output_ = pipe_ends[0];  // kept open: the service may still write to its standard output
  try {
    endpoints_ = read_start_lines(output_);
  } catch (...) {
    stop();
    throw;
  }
}

service_process::~service_process() { stop(); }

void service_process::stop() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  close(output_);
}

}  // namespace zt::testing
