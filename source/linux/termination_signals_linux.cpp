// The signals whose default action ends the process (Ctrl+C, a service manager's stop, the
// terminal closing, a stray user signal) are blocked in every thread and taken by one thread
// with sigwait, so no code runs in signal context and the quit request reaches the loop as an
// ordinary call: the shutdown writes the records and removes the URI slot. SIGQUIT keeps its
// core dump, the way to stop a client that hangs. A write to a closed pipe or socket fails
// with EPIPE instead of ending the process.
#include "lifecycle/termination_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <initializer_list>
#include <thread>

namespace zt {
namespace {

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int termination : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) sigaddset(&set, termination);
  return set;
}

class sigwait_termination_signals final : public termination_signals {
 public:
  explicit sigwait_termination_signals(std::function<void()> on_request) : on_request_(std::move(on_request)) {
    signal(SIGPIPE, SIG_IGN);
    hold_termination_signals();
    waiter_ = std::thread([this] { wait_for_signals(); });
  }

  ~sigwait_termination_signals() override {
    stopping_ = true;
    pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
  }

 private:
  void wait_for_signals() {
    const sigset_t set = termination_set();
    for (;;) {
      int received = 0;
      if (sigwait(&set, &received) != 0) continue;
      if (stopping_) return;
      on_request_();
    }
  }

  std::function<void()> on_request_;
  std::atomic<bool> stopping_{false};
  std::thread waiter_;
};

}  // namespace

void hold_termination_signals() {
  const sigset_t set = termination_set();
  // Threads started later inherit the mask.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::unique_ptr<termination_signals> watch_termination_signals(std::function<void()> on_request) {
  return std::make_unique<sigwait_termination_signals>(std::move(on_request));
}

}  // namespace zt
