#pragma once
// A task of one kind that runs on a thread of its own. Starting the next task of the kind
// first waits for the previous one, so at most one runs per kind.

#include <functional>
#include <mutex>
#include <thread>

namespace zt {

class background_task {
 public:
  background_task() = default;
  // Waits for the running task.
  ~background_task();
  background_task(const background_task&) = delete;
  background_task& operator=(const background_task&) = delete;

  void start(std::function<void()> work);
  // Waits until the task started last has finished.
  void wait();

 private:
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace zt
