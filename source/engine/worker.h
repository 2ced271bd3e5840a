#pragma once
// One background worker of the daemon: its thread and what wakes it for shutdown.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/time_utils.h"

namespace zt {

struct worker {
  std::thread thread;
  std::condition_variable wake;
  std::mutex mutex;
  std::atomic<bool> stop{false};

  // Sleeps for `interval` on the current clock, or until a stop is requested. Returns true
  // when the time ran out without a stop request.
  bool wait_for_interval(duration interval);

  // Sets the stop flag and wakes the worker's waits.
  void request_stop();
};

// The log texts of one worker loop; the tags differ between the loops.
struct worker_log_lines {
  const char* starting;
  const char* thread_id_prefix;
  const char* caught_exception;
  const char* caught_unknown;
  const char* limit_reached;
  const char* stopping;
};

}  // namespace zt
