// The system's requests to end the process arrive two ways: console control events (Ctrl+C,
// Ctrl+Break, the console closing, and for a process without windows logoff and shutdown),
// taken by a handler the system runs on a thread of its own, and messages to a hidden
// top-level window, served by a thread of its own. Both call on_request. When the system
// ends the process as soon as the answer returns (console closing, session ending), the
// answer waits until the shutdown has written the records, that is until the watcher goes,
// within a bound. Windows has no SIGPIPE: a write to a closed pipe or socket already fails.
#include "lifecycle/termination_signals.h"

#include <windows.h>

#include <future>
#include <mutex>
#include <thread>

#include "core/debug_log.h"
#include "windows/termination_window.h"
#include "windows/unique_handle.h"
#include "windows/windows_error_text.h"

namespace zt {
namespace {

// The system gives a process a few seconds after the session ends or the console closes and
// then ends it anyway; waiting longer gains nothing.
constexpr DWORD shutdown_patience_ms = 15000;

constexpr UINT stop_window_message = WM_APP + 1;

void log_failure(const std::string& what) {
  write_debug_log("[termination_signals] " + what + " Error: " + windows_error_suffix(GetLastError()),
                  log_level::errors);
}

// Shared with the handlers, which may still be running when the watcher goes.
class quit_requests {
 public:
  explicit quit_requests(std::function<void()> on_request)
      : on_request_(std::move(on_request)), shutdown_done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  void request() { on_request_(); }

  // For requests after which the system ends the process.
  void request_and_wait_for_shutdown() {
    on_request_();
    if (shutdown_done_) WaitForSingleObject(shutdown_done_.get(), shutdown_patience_ms);
  }

  void shutdown_done() {
    if (shutdown_done_) SetEvent(shutdown_done_.get());
  }

 private:
  const std::function<void()> on_request_;
  const unique_handle shutdown_done_;
};

// The console handler is a plain function: it finds the requests here.
std::mutex console_requests_mutex;
std::shared_ptr<quit_requests> console_requests;

BOOL WINAPI on_console_event(DWORD event) {
  std::shared_ptr<quit_requests> requests;
  {
    const std::lock_guard<std::mutex> lock(console_requests_mutex);
    requests = console_requests;
  }
  if (!requests) return FALSE;
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    requests->request();
  } else {
    requests->request_and_wait_for_shutdown();
  }
  return TRUE;
}

LRESULT CALLBACK termination_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* requests = reinterpret_cast<quit_requests*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_CLOSE:
      requests->request();
      return 0;  // the window stays until the watcher goes
    case WM_QUERYENDSESSION:
      return TRUE;  // another program may still cancel; the quit comes with WM_ENDSESSION
    case WM_ENDSESSION:
      if (wparam) requests->request_and_wait_for_shutdown();
      return 0;
    case stop_window_message:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

bool register_termination_window_class() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = termination_window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = termination_window_class;
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Runs the hidden window's message loop on a thread of its own.
class termination_window_thread {
 public:
  explicit termination_window_thread(quit_requests& requests) {
    std::promise<HWND> created;
    std::future<HWND> window = created.get_future();
    thread_ = std::thread([this, &requests, &created] { run(requests, created); });
    window_ = window.get();
  }

  ~termination_window_thread() {
    if (window_ != nullptr) PostMessageW(window_, stop_window_message, 0, 0);
    thread_.join();
  }

  termination_window_thread(const termination_window_thread&) = delete;
  termination_window_thread& operator=(const termination_window_thread&) = delete;

 private:
  static void run(quit_requests& requests, std::promise<HWND>& created) {
    HWND window = nullptr;
    if (register_termination_window_class()) {
      window = CreateWindowExW(0, termination_window_class, L"Zentlow", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), &requests);
    }
    if (window == nullptr) log_failure("No window for the session's end.");
    created.set_value(window);
    if (window == nullptr) return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  }

  std::thread thread_;
  HWND window_ = nullptr;
};

class windows_termination_signals final : public termination_signals {
 public:
  explicit windows_termination_signals(std::function<void()> on_request)
      : requests_(std::make_shared<quit_requests>(std::move(on_request))), window_(*requests_) {
    {
      const std::lock_guard<std::mutex> lock(console_requests_mutex);
      console_requests = requests_;
    }
    if (!SetConsoleCtrlHandler(on_console_event, TRUE)) log_failure("No console control handler.");
  }

  ~windows_termination_signals() override {
    SetConsoleCtrlHandler(on_console_event, FALSE);
    {
      const std::lock_guard<std::mutex> lock(console_requests_mutex);
      if (console_requests == requests_) console_requests.reset();
    }
    // The watcher goes once the shutdown has written the records: answers waiting for that
    // may return now.
    requests_->shutdown_done();
  }

 private:
  const std::shared_ptr<quit_requests> requests_;
  termination_window_thread window_;
};

}  // namespace

// Console events reach a thread of the system's own; nothing to hold.
void hold_termination_signals() {}

std::unique_ptr<termination_signals> watch_termination_signals(std::function<void()> on_request) {
  return std::make_unique<windows_termination_signals>(std::move(on_request));
}

}  // namespace zt
