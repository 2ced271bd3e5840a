#pragma once
// A user interface without windows: the main-thread loop ticks the UI core every 250 ms and
// polls for handed-over URIs every second, sleeping until the next of them is due.

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "ui/ui.h"

namespace zt {

class console_ui : public ui {
 public:
  int run_message_loop() override;
  void quit() override;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_requested_ = false;
};

}  // namespace zt
