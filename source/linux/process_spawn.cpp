#include "linux/process_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace zt {
namespace {

constexpr int keep = -1;

// Everything the child needs, made before the fork: after it only async-signal-safe calls.
class prepared_command {
 public:
  explicit prepared_command(const std::vector<std::string>& arguments)
      : arguments_(arguments), path_(arguments.empty() ? std::string() : program_path(arguments.front())) {
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
  }

  bool found() const { return !path_.empty(); }

  // In the child: sets up the descriptors (`keep` leaves one as it is), executes the program,
  // and on failure writes errno to `report` (when given) and exits with 127.
  [[noreturn]] void execute(int input, int output, int error, int report) const {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (input != keep) dup2(input, STDIN_FILENO);
    if (output != keep) dup2(output, STDOUT_FILENO);
    if (error != keep) dup2(error, STDERR_FILENO);
    execve(path_.c_str(), argv_.data(), environ);
    const int failure = errno;
    if (report != keep) (void)!write(report, &failure, sizeof failure);
    _exit(127);
  }

 private:
  // `program` itself when it holds a slash, else the first executable of that name on PATH;
  // empty when there is none.
  static std::string program_path(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* search = std::getenv("PATH");
    std::string directories = search != nullptr ? search : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= directories.size();) {
      std::size_t end = directories.find(':', start);
      if (end == std::string::npos) end = directories.size();
      const std::string directory = directories.substr(start, end - start);
      const std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
    return {};
  }

  std::vector<std::string> arguments_;
  std::string path_;
  std::vector<char*> argv_;
};

// A descriptor closed when it goes out of scope.
class descriptor {
 public:
  explicit descriptor(int fd = keep) : fd_(fd) {}
  ~descriptor() { reset(); }
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  int get() const { return fd_; }
  void adopt(int fd) {
    reset();
    fd_ = fd;
  }
  void reset() {
    if (fd_ != keep) close(fd_);
    fd_ = keep;
  }

 private:
  int fd_;
};

struct pipe_ends {
  descriptor read;
  descriptor write;
};

// Both ends close on exec, so a child keeps only what it duplicated onto its standard ones.
bool open_pipe(pipe_ends& ends) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  ends.read.adopt(fds[0]);
  ends.write.adopt(fds[1]);
  return true;
}

int wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

ssize_t read_retrying(int fd, void* buffer, std::size_t size) {
  ssize_t count;
  do {
    count = read(fd, buffer, size);
  } while (count < 0 && errno == EINTR);
  return count;
}

}  // namespace

bool start_detached(const std::vector<std::string>& arguments) {
  const prepared_command command(arguments);
  if (!command.found()) return false;
  pipe_ends report;
  const descriptor null_device(open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!open_pipe(report) || null_device.get() == keep) return false;
  const pid_t middle = fork();
  if (middle == 0) {
    // The middle child leaves at once: the program is then adopted by init (or the session's
    // reaper), which waits for it. Its own session keeps it out of the client's terminal signals.
    setsid();
    const pid_t program = fork();
    if (program == 0) command.execute(null_device.get(), keep, keep, report.write.get());
    if (program < 0) {
      const int failure = errno;
      (void)!write(report.write.get(), &failure, sizeof failure);
    }
    _exit(0);
  }
  report.write.reset();
  if (middle < 0) return false;
  wait_for(middle);
  // Nothing to read (the end closed by the program's exec) is a start; an errno is a failure.
  int failure = 0;
  return read_retrying(report.read.get(), &failure, sizeof failure) == 0;
}

std::optional<std::string> run_for_output(const std::vector<std::string>& arguments,
                                          std::chrono::milliseconds timeout) {
  const prepared_command command(arguments);
  if (!command.found()) return std::nullopt;
  pipe_ends output;
  const descriptor null_device(open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!open_pipe(output) || null_device.get() == keep) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) command.execute(null_device.get(), output.write.get(), null_device.get(), keep);
  output.write.reset();
  if (child < 0) return std::nullopt;

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string printed;
  bool ended = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{output.read.get(), POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t count = read_retrying(output.read.get(), buffer, sizeof buffer);
    if (count <= 0) {
      ended = true;
      break;
    }
    printed.append(buffer, static_cast<std::size_t>(count));
  }
  if (!ended) kill(child, SIGKILL);
  const int status = wait_for(child);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return printed;
}

}  // namespace zt
