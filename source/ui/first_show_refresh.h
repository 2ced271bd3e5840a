#pragma once
// The Assistant page cache refreshed from the service the first time the window shows, on a
// thread of its own so that the window shows at once. A failed refresh reaches the window only
// through `on_failure`, which hands it to the main thread; the window answers with the load
// error page.

#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace zt {

class first_show_refresh {
 public:
  // `log_source` names the window in the log ("windows_ui").
  explicit first_show_refresh(std::string log_source) : log_source_(std::move(log_source)) {}
  // Waits for a refresh still running: at program exit the download must not outlive the
  // configuration and network layer it uses.
  ~first_show_refresh();
  first_show_refresh(const first_show_refresh&) = delete;
  first_show_refresh& operator=(const first_show_refresh&) = delete;

  // Runs `refresh` on the refresh thread and logs its outcome; when it fails, calls
  // `on_failure` there.
  void start(std::function<bool()> refresh, std::function<void()> on_failure);
  // Waits for a refresh still running.
  void wait();

 private:
  const std::string log_source_;
  std::thread thread_;
};

}  // namespace zt
