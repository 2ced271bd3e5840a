// SIGINT and SIGTERM are blocked in every thread and taken by one thread with sigwait, so no
// code runs in signal context and the quit request reaches the loop as an ordinary call.
#include "lifecycle/termination_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace zt {
namespace {

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

class sigwait_termination_signals final : public termination_signals {
 public:
  explicit sigwait_termination_signals(std::function<void()> on_request) : on_request_(std::move(on_request)) {
    const sigset_t set = termination_set();
    // Threads started later inherit the mask.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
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

std::unique_ptr<termination_signals> watch_termination_signals(std::function<void()> on_request) {
  return std::make_unique<sigwait_termination_signals>(std::move(on_request));
}

}  // namespace zt
