#pragma once
// A stand-in for a browser window that a test makes in its own process: a top-level window
// holding a panel, which holds a decoy label and the address control. The windows live on a
// thread of their own with its own message loop, as another program's would.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace zt::testing {

// A control class of the test's own that records the last key-down it was sent (wparam and
// lparam), for checking what the client sends an address bar.
constexpr const wchar_t* omnibox_class = L"Chrome_OmniboxView";

class test_browser_window {
 public:
  // `control_class`: L"Edit" or omnibox_class. The window comes to the front with the address
  // control focused.
  test_browser_window(const std::wstring& control_class, const std::string& address);
  // Ends the windows and their thread.
  ~test_browser_window();
  test_browser_window(const test_browser_window&) = delete;
  test_browser_window& operator=(const test_browser_window&) = delete;

  HWND top() const { return top_; }
  HWND panel() const { return panel_; }
  HWND decoy() const { return decoy_; }
  HWND control() const { return control_; }
  // True once the window is the foreground window (bounded wait).
  bool in_front() const;
  std::string control_text() const;
  // The last key-down sent to an omnibox control; 0 before any.
  WPARAM last_key() const { return last_key_; }
  LPARAM last_key_flags() const { return last_key_flags_; }

  // A window owned by this one, brought to the front; a modal one disables this window, as a
  // modal dialog does.
  HWND open_owned_window(bool modal);

 private:
  void run(const std::wstring& control_class, const std::string& address);
  static LRESULT CALLBACK top_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK omnibox_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  std::atomic<DWORD> thread_id_{0};
  std::atomic<HWND> top_{nullptr};
  HWND panel_ = nullptr;
  HWND decoy_ = nullptr;
  HWND control_ = nullptr;
  std::atomic<WPARAM> last_key_{0};
  std::atomic<LPARAM> last_key_flags_{0};
  std::atomic<bool> ready_{false};
  std::thread thread_;
};

}  // namespace zt::testing
