#include "focus/background_task.h"

#include <exception>
#include <string>
#include <utility>

#include "core/debug_log.h"

namespace zt {
namespace {

// An exception that left a thread would end the whole program; the task's own failures are
// handled inside it, so whatever arrives here is only logged.
void run_guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    write_debug_log("[background_task] Caught std::exception: " + std::string(error.what()), log_level::errors);
  } catch (...) {
    write_debug_log("[background_task] Caught unknown exception", log_level::errors);
  }
}

}  // namespace

background_task::~background_task() { wait(); }

void background_task::start(std::function<void()> work) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread(run_guarded, std::move(work));
}

void background_task::wait() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace zt
