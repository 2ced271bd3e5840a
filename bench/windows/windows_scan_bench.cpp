// A scan in the common case (the same window still in front) on the Windows desktop, beside
// the same scan on the simulated desktop in the same run: per-scan time of each and their
// ratio. Run it on a desktop (under Wine: bench/windows/measure_windows_scan.sh).
//   zentlow-windows-scan-bench [SCANS]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "capture/activities_manager.h"
#include "capture/scanner.h"
#include "config/config.h"
#include "simulated/simulated_desktop.h"
#include "windows/windows_desktop.h"

namespace {

constexpr const char* window_title = "Inbox (3) - ann@example.com - Mail";

// A window of this program in front, served by a thread of its own.
class front_window {
 public:
  front_window() {
    thread_ = std::thread([this] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = DefWindowProcW;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"ZentlowScanBench";
      RegisterClassW(&window_class);
      window_ = CreateWindowExW(0, window_class.lpszClassName, L"Inbox (3) - ann@example.com - Mail",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr,
                                window_class.hInstance, nullptr);
      SetForegroundWindow(window_);
      thread_id_ = GetCurrentThreadId();
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      DestroyWindow(window_);
    });
    for (int wait = 0; wait < 100 && GetForegroundWindow() != window_; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~front_window() {
    while (thread_id_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  bool in_front() const { return window_ != nullptr && GetForegroundWindow() == window_; }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  DWORD thread_id_ = 0;
};

// Microseconds per scan, the record kept open by the first scan.
double microseconds_per_scan(const std::shared_ptr<zt::desktop>& desktop, int scans) {
  zt::scanner scanner(zt::config::instance(), std::make_shared<zt::activities_manager>(), desktop);
  scanner.scan();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < scans; ++i) scanner.scan();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / scans;
}

}  // namespace

int main(int argc, char** argv) {
  const int scans = argc > 1 ? std::atoi(argv[1]) : 2000;
  zt::config& settings = zt::config::instance();
  settings.account_key = std::string("account");
  settings.data_key = std::string("data");

  auto simulated = std::make_shared<zt::simulated_desktop>();
  zt::simulated_window browser;
  browser.pid = 4120;
  browser.process = "firefox.exe";
  browser.version = "121.0.1.0";
  browser.title = window_title;
  simulated->show(browser);

  front_window window;
  if (!window.in_front()) {
    std::fprintf(stderr, "the benchmark's window did not come to the front\n");
    return 1;
  }
  const double windows_scan = microseconds_per_scan(std::make_shared<zt::windows_desktop>(), scans);
  const double simulated_scan = microseconds_per_scan(simulated, scans);
  std::printf("scans: %d each\n", scans);
  std::printf("windows desktop:   %10.2f us per scan\n", windows_scan);
  std::printf("simulated desktop: %10.2f us per scan\n", simulated_scan);
  std::printf("ratio: %.1f\n", windows_scan / simulated_scan);
  return 0;
}
