/*
 * Runs one refresh on a worker thread and logs its outcome. The thread is joined before a new one
 * starts and again on destruction.
 */
#include "ui/first_show_refresh.h"

#include <exception>
#include <string>
#include <utility>

#include "core/debug_log.h"

namespace zt {

first_show_refresh::~first_show_refresh() { wait(); }

void first_show_refresh::wait() {
  if (thread_.joinable()) thread_.join();
}

void first_show_refresh::start(std::function<bool()> refresh, std::function<void()> on_failure) {
  // Joins an earlier thread first, because assigning to a still-joinable std::thread calls
  // std::terminate.
  wait();
  // The log prefix is built on the calling thread and captured by value, so the worker never reads
  // this object's members.
  thread_ = std::thread([prefix = "[" + log_source_ + "]ASSISTANT: first-show refresh ", refresh = std::move(refresh),
                         on_failure = std::move(on_failure)] {
    bool refreshed = false;
    try {
      refreshed = refresh();
    } catch (const std::exception& error) {
      write_debug_log(prefix + "threw: " + error.what(), log_level::errors);
    }
    write_debug_log(prefix + (refreshed ? "succeeded" : "failed"),
                    log_level::network | log_level::user_interface);
    // on_failure runs on the worker thread, not the caller's.
    if (!refreshed) on_failure();
  });
}

}  // namespace zt
