#include "unit/linux/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

extern char** environ;

namespace zt::testing {
namespace {

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

child_process::child_process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  int to_child[2];
  int from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (pipe2(from_child, O_CLOEXEC) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);

  // The child ends with this process, whatever ends it: a test that aborts (a sanitizer report,
  // a crash) must not leave servers behind holding the test runner's output pipe open.
  std::vector<std::string> argument_texts{"setpriv", "--pdeathsig", "TERM", "--"};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_texts;
  for (char** variable = environ; *variable != nullptr; ++variable) environment_texts.emplace_back(*variable);
  environment_texts.insert(environment_texts.end(), environment.begin(), environment.end());
  // A test process that holds the termination signals (as the program does) must not pass that
  // on: the child could not be stopped.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int result = posix_spawnp(&pid_, argument_texts.front().c_str(), &actions, &attributes,
                                  pointers_to(argument_texts).data(), pointers_to(environment_texts).data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  input_ = to_child[1];
  output_ = from_child[0];
  if (result != 0) {
    close(input_);
    close(output_);
    throw std::runtime_error("cannot start " + arguments.front());
  }
}

child_process::~child_process() {
  if (pid_ > 0) stop(SIGTERM);
  close(input_);
  close(output_);
}

void child_process::send_line(const std::string& line) {
  const std::string text = line + "\n";
  // A child that ended shows in what it does not print; SIGPIPE is not this test's concern.
  const ssize_t ignored = write(input_, text.data(), text.size());
  static_cast<void>(ignored);
}

std::string child_process::read_line() {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::string();
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t length = read(output_, buffer, sizeof buffer);
    if (length <= 0) return std::string();
    pending_.append(buffer, static_cast<std::size_t>(length));
  }
}

void child_process::stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  wait();
}

int child_process::wait() {
  int status = 0;
  if (pid_ <= 0) return status;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return status;
}

bool run_to_end(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  child_process child(arguments, environment);
  const int status = child.wait();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zt::testing
