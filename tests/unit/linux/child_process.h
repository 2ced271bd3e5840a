#pragma once
// A program the test starts, with its standard input and output as pipes. Only this process
// is ever signalled, by its id.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zt::testing {

class child_process {
 public:
  // Starts `arguments` (the first names the program, found on PATH) with the variables of
  // `environment` ("NAME=VALUE") added to this process's; throws when it cannot be started.
  // It is sent SIGTERM should the thread that started it end first (however the test ends).
  explicit child_process(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});
  // Ends it with SIGTERM if it still runs.
  ~child_process();
  child_process(const child_process&) = delete;
  child_process& operator=(const child_process&) = delete;

  pid_t pid() const { return pid_; }
  void send_line(const std::string& line);
  // The next line it prints, without the line feed; empty when it prints none within five
  // seconds or ends.
  std::string read_line();
  // Sends `signal` and waits for it to end.
  void stop(int signal);
  // Waits for it to end by itself; its exit status as waitpid gives it.
  int wait();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string pending_;
};

// Runs `arguments` to its end, as child_process does; true when it exits with 0.
bool run_to_end(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

}  // namespace zt::testing
