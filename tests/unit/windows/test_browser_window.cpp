/*
 * Builds the test browser on a thread of its own. The constructor registers the window classes
 * once per process, starts run, and waits for ready_. run creates the frame, panel, decoy and
 * address control, then pumps messages until the destructor posts WM_QUIT. Calls that make new
 * windows send a private message to the frame, so the windows are made on that thread.
 */
#include "unit/windows/test_browser_window.h"

#include <mutex>

#include "support/eventually.h"
#include "windows/wide_text.h"

namespace zt::testing {
namespace {

// A WM_APP value stays clear of system messages.
constexpr UINT open_owned_message = WM_APP + 1;
constexpr const wchar_t* frame_class = L"ZentlowTestBrowserFrame";
constexpr const wchar_t* panel_class = L"ZentlowTestBrowserPanel";

void register_class(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);
}

// Every child is 420 by 30 at x 10; only the top edge differs.
HWND create(const wchar_t* window_class, const std::wstring& text, DWORD style, HWND parent, int top_edge) {
  return CreateWindowExW(0, window_class, text.c_str(), style | WS_VISIBLE, 10, top_edge, 420, 30, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

test_browser_window::test_browser_window(const std::wstring& control_class, const std::string& address) {
  // Registering a class name twice in a process fails, so this runs once for all instances.
  static std::once_flag registered;
  std::call_once(registered, [] {
    register_class(frame_class, top_procedure);
    register_class(panel_class, DefWindowProcW);
    register_class(omnibox_class, omnibox_procedure);
  });
  thread_ = std::thread([this, control_class, address] { run(control_class, address); });
  eventually([this] { return ready_.load(); });
}

test_browser_window::~test_browser_window() {
  // Retried until the thread has its message queue; fails at once for good if it has ended.
  eventually([this] { return PostThreadMessageW(thread_id_, WM_QUIT, 0, 0) != 0; });
  thread_.join();
}

void test_browser_window::run(const std::wstring& control_class, const std::string& address) {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's message queue
  // thread_id_ stays 0 until the queue exists, so the destructor's post fails and is retried until
  // then.
  thread_id_ = GetCurrentThreadId();
  const HWND top = CreateWindowExW(0, frame_class, L"Zentlow test browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                   480, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // On failure ready_ still releases the constructor, and the window handles stay null.
  if (top == nullptr) {
    ready_ = true;
    return;
  }
  panel_ = create(panel_class, L"", WS_CHILD, top, 10);
  decoy_ = create(L"Static", L"not the address", WS_CHILD, panel_, 0);
  control_ = create(control_class.c_str(), to_wide(address), WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, panel_, 40);
  // omnibox_procedure finds this object through the control's user data; a key-down before this
  // line goes by unrecorded.
  SetWindowLongPtrW(control_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetForegroundWindow(top);
  SetFocus(control_);
  top_ = top;
  ready_ = true;
  // GetMessageW gives 0 on WM_QUIT and -1 on error, and either one ends the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Destroyed here because only the creating thread can destroy its windows.
  DestroyWindow(top);
}

bool test_browser_window::in_front() const {
  return eventually([this] { return GetForegroundWindow() == top_; });
}

std::string test_browser_window::control_text() const {
  wchar_t text[1024] = {};
  // Text past 1023 characters is cut off.
  const int length = GetWindowTextW(control_, text, 1024);
  return to_utf8(std::wstring(text, static_cast<std::size_t>(length)));
}

HWND test_browser_window::open_owned_window(bool modal) {
  // Sent rather than called, so the owned window is made on the window thread and its handle comes
  // back as the result.
  return reinterpret_cast<HWND>(SendMessageW(top_, open_owned_message, modal, 0));
}

LRESULT CALLBACK test_browser_window::top_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == open_owned_message) {
    const HWND owned = CreateWindowExW(0, panel_class, L"Zentlow test owned window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       80, 80, 200, 100, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    // wparam is the modal flag from open_owned_window.
    if (wparam != 0) EnableWindow(window, FALSE);
    SetForegroundWindow(owned);
    return reinterpret_cast<LRESULT>(owned);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK test_browser_window::omnibox_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN) {
    auto* owner = reinterpret_cast<test_browser_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner != nullptr) {
      owner->last_key_flags_ = lparam;
      owner->last_key_ = wparam;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace zt::testing
