// The signals whose default action ends the process (Ctrl+C, a service manager's stop, the
// terminal closing, a stray SIGUSR2) are blocked in every thread and taken by one thread
// with sigwait, so no code runs in signal context and the quit request reaches the loop as an
// ordinary call: the shutdown writes the records and removes the URI slot. SIGQUIT keeps its
// core dump, the way to stop a client that hangs. A write to a closed pipe or socket fails
// with EPIPE instead of ending the process. A thread that unblocks them again (GLib's worker
// thread unblocks every signal) has them handed on to the waiting thread by a handler.
// SIGUSR1 is the Assistant window's web engine's: its garbage collector suspends the threads
// that run scripts with it, so it stays unblocked everywhere (blocked, the collector and the
// main loop waited on each other for ever); until the engine takes it, it is ignored.
#include "lifecycle/termination_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace zt {
namespace {

constexpr int termination_signal_list[] = {SIGINT, SIGTERM, SIGHUP, SIGUSR2};

// The waiting thread, for the handler; written before the handler is installed.
pthread_t waiting_thread;

void hand_to_waiting_thread(int signal) { pthread_kill(waiting_thread, signal); }

sigset_t termination_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int termination : termination_signal_list) sigaddset(&set, termination);
  return set;
}

class sigwait_termination_signals final : public termination_signals {
 public:
  explicit sigwait_termination_signals(std::function<void()> on_request) : on_request_(std::move(on_request)) {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGUSR1, SIG_IGN);
    hold_termination_signals();
    waiter_ = std::thread([this] { wait_for_signals(); });
    waiting_thread = waiter_.native_handle();
    struct sigaction hand_on {};
    hand_on.sa_handler = hand_to_waiting_thread;
    sigemptyset(&hand_on.sa_mask);
    hand_on.sa_flags = SA_RESTART;
    for (const int termination : termination_signal_list) sigaction(termination, &hand_on, nullptr);
  }

  ~sigwait_termination_signals() override {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (const int termination : termination_signal_list) sigaction(termination, &default_action, nullptr);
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
