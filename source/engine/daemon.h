#pragma once
// The background engine: runs the scanning, pushing and pulling loops on worker threads of
// their own, with their intervals, waits and consecutive-failure limits.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/daemon_work.h"
#include "engine/worker.h"

namespace zt {

class config;
class activities_manager;

// What the daemon's start prepares before the loops run; each step is optional.
struct daemon_start_steps {
  // Puts the Assistant page in place (the cached copy refreshed, or the built-in one).
  std::function<void()> prepare_assistant_page;
  // Starts the browser-extension server; false when it could not.
  std::function<bool()> start_extension_server;
};

class daemon {
 public:
  daemon(config& settings, std::shared_ptr<activities_manager> activities, std::unique_ptr<scan_work> scanner,
         std::unique_ptr<push_work> pusher, std::unique_ptr<pull_work> puller, daemon_start_steps start_steps = {});
  virtual ~daemon();
  daemon(const daemon&) = delete;
  daemon& operator=(const daemon&) = delete;

  // Runs the start steps, then starts the scanning, pushing and pulling threads, in that order.
  void start();

  // Shutdown: clears running, asks each worker to stop (puller, pusher, scanner) and joins
  // them in the same order.
  void stop_and_join();

  // After stop_and_join: completes the open record and writes every line still in memory to
  // an activity file. A failure is logged; nothing here may keep the process from exiting.
  void write_remaining_activity();

  bool running() const { return running_.load(); }

  // One push cycle on the calling thread (sign-out), never at the same time as the pushing
  // loop's, so no activity file is uploaded twice.
  void push_now();

  // Consecutive failures after which a loop gives up.
  static constexpr int failure_limit = 10;

 private:
  void continuous_scanning();
  void continuous_pushing();
  void continuous_pulling();
  void pull_iteration(bool& initial_config_pulled);

  // What a loop does besides its iteration.
  struct loop_hooks {
    std::function<void()> before_first = [] {};
    std::function<void()> iteration;
    std::function<duration()> interval;
    std::function<void()> on_failure = [] {};     // after each caught failure
    std::function<void()> on_give_up = [] {};     // when the failure limit is passed
  };

  // The frame every loop shares: log lines, failure counting and the wait after success.
  void run_loop(worker& self, const worker_log_lines& lines, const loop_hooks& hooks);

  config& config_;
  std::atomic<bool> running_{true};
  std::shared_ptr<activities_manager> activities_;
  std::unique_ptr<scan_work> scanner_;
  std::unique_ptr<push_work> pusher_;
  std::mutex push_mutex_;
  std::unique_ptr<pull_work> puller_;
  daemon_start_steps start_steps_;
  worker scanning_;
  worker pushing_;
  worker pulling_;
};

}  // namespace zt
