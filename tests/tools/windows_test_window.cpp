// zentlow-windows-test-window: top-level windows for the Windows probe's tests and for
// end-to-end runs. Its version resource says product version 4.3.2.1 (file version 9.8.7.6).
//
//   zentlow-windows-test-window [OPTION]...
//
//   --window TITLE             a top-level window titled TITLE ("" gives one without a title)
//   --child-of HWND            a child window inside the window HWND (hexadecimal) of another
//                              program, as the hosts of other programs' windows show them
//   --modal OWNER=DIALOG       a window OWNER and a modal dialog DIALOG over it: OWNER is disabled
//   --tool OWNER=TOOL          the same with a tool window that leaves OWNER enabled
//   --browser TITLE=ADDRESS    a browser-like window TITLE: a toolbar child holding a "Back"
//                              button and an address bar that shows ADDRESS
//   --address-class CLASS      the address bar's window class: Edit (the default) or
//                              Chrome_OmniboxView (an Edit under that name)
//   --dde SERVICE              answers DDE requests to SERVICE on the topic WWW_GetWindowInfo,
//                              in CF_TEXT: "ADDRESS","TITLE","" of the browser window
//   --front TITLE@SECONDS      brings the window TITLE to the front SECONDS after the start
//   --retitle OLD=NEW@SECONDS  retitles the window OLD to NEW SECONDS after the start
//
// Windows appear in the order given; the last one shown is in front until a --front says
// otherwise. One line per event goes to standard output (UTF-8, written at once):
//   window HWND TITLE   a window was shown (its handle in hexadecimal)
//   child HWND          a child window was placed in another program's window
//   ready               every window is shown and the DDE service is registered
//   front TITLE         the window was asked to the front
//   retitled NEW        a window was retitled
//   address TEXT        Enter was pressed in the address bar, which held TEXT
//   dde ITEM            a DDE request for ITEM was answered
//   error TEXT          an option could not be carried out
// The program ends when its standard input ends.

#include <windows.h>
#include <ddeml.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "windows/wide_text.h"

namespace {

using zt::to_utf8;
using zt::to_wide;

const wchar_t* const window_class = L"ZentlowTestWindow";
const wchar_t* const toolbar_class = L"ZentlowTestToolbar";

void say(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string handle_text(HWND window) {
  std::ostringstream text;
  text << std::hex << reinterpret_cast<std::uintptr_t>(window);
  return text.str();
}

// Every window shown, by its current title.
std::map<std::wstring, HWND> windows_by_title;

HWND show_window(const std::wstring& title, HWND owner, DWORD style, DWORD extended_style) {
  const int offset = 40 * static_cast<int>(windows_by_title.size());
  HWND window = CreateWindowExW(extended_style, window_class, title.c_str(), style, 60 + offset, 60 + offset, 480, 240,
                                owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) {
    say("error cannot create " + to_utf8(title));
    return nullptr;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  windows_by_title[title] = window;
  say("window " + handle_text(window) + " " + to_utf8(title));
  return window;
}

HWND show_top_level(const std::wstring& title) { return show_window(title, nullptr, WS_OVERLAPPEDWINDOW, 0); }

void show_child_of(const std::wstring& parent_handle) {
  const auto parent =
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::wcstoull(parent_handle.c_str(), nullptr, 16)));
  HWND child = CreateWindowExW(0, window_class, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (child == nullptr) {
    say("error cannot create a child of " + to_utf8(parent_handle));
    return;
  }
  say("child " + handle_text(child));
}

void show_dialog(const std::wstring& owner_title, const std::wstring& dialog_title, bool modal) {
  HWND owner = show_top_level(owner_title);
  if (owner == nullptr) return;
  if (modal) EnableWindow(owner, FALSE);
  show_window(dialog_title, owner, WS_POPUP | WS_CAPTION | WS_SYSMENU, modal ? WS_EX_DLGMODALFRAME : WS_EX_TOOLWINDOW);
}

// The address bar: an Edit control that reports Enter.
LRESULT CALLBACK address_bar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_KEYDOWN && wparam == VK_RETURN) {
    wchar_t text[4096] = {};
    const int length = GetWindowTextW(window, text, 4096);
    say("address " + to_utf8(std::wstring(text, static_cast<std::size_t>(length))));
    return 0;
  }
  return CallWindowProcW(original, window, message, wparam, lparam);
}

// Chrome_OmniboxView is an Edit under another class name.
bool register_address_class(const std::wstring& name) {
  if (name == L"Edit") return true;
  WNDCLASSEXW edit{};
  edit.cbSize = sizeof(edit);
  if (!GetClassInfoExW(nullptr, L"Edit", &edit)) return false;
  edit.hInstance = GetModuleHandleW(nullptr);
  edit.lpszClassName = name.c_str();
  return RegisterClassExW(&edit) != 0;
}

struct browser_window {
  std::wstring title;
  std::wstring address;
};
browser_window browser;

void show_browser(const std::wstring& address_class) {
  HWND top = show_top_level(browser.title);
  if (top == nullptr) return;
  if (!register_address_class(address_class)) {
    say("error cannot register " + to_utf8(address_class));
    return;
  }
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND toolbar =
      CreateWindowExW(0, toolbar_class, L"", WS_CHILD | WS_VISIBLE, 0, 0, 460, 40, top, nullptr, instance, nullptr);
  CreateWindowExW(0, L"Button", L"Back", WS_CHILD | WS_VISIBLE, 0, 0, 60, 30, toolbar, nullptr, instance, nullptr);
  HWND bar = CreateWindowExW(0, address_class.c_str(), browser.address.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER, 70,
                             0, 380, 30, toolbar, nullptr, instance, nullptr);
  if (bar == nullptr) {
    say("error cannot create the address bar");
    return;
  }
  SetWindowLongPtrW(bar, GWLP_USERDATA, GetWindowLongPtrW(bar, GWLP_WNDPROC));
  SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(address_bar_procedure));
}

DWORD dde_instance = 0;
HSZ dde_topic = nullptr;

HDDEDATA CALLBACK dde_callback(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  if (type == XTYP_CONNECT) return reinterpret_cast<HDDEDATA>(DdeCmpStringHandles(topic, dde_topic) == 0);
  if (type != XTYP_REQUEST || format != CF_TEXT) return nullptr;
  const std::string reply = "\"" + to_utf8(browser.address) + "\",\"" + to_utf8(browser.title) + "\",\"\"";
  wchar_t item_name[256] = {};
  DdeQueryStringW(dde_instance, item, item_name, 256, CP_WINUNICODE);
  say("dde " + to_utf8(item_name));
  return DdeCreateDataHandle(dde_instance, reinterpret_cast<BYTE*>(const_cast<char*>(reply.c_str())),
                             static_cast<DWORD>(reply.size() + 1), 0, item, CF_TEXT, 0);
}

void register_dde(const std::wstring& service) {
  const UINT result = DdeInitializeW(&dde_instance, dde_callback,
                                     APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_EXECUTES | CBF_FAIL_POKES, 0);
  if (result != DMLERR_NO_ERROR) {
    say("error DdeInitialize " + std::to_string(result));
    return;
  }
  dde_topic = DdeCreateStringHandleW(dde_instance, L"WWW_GetWindowInfo", CP_WINUNICODE);
  HSZ name = DdeCreateStringHandleW(dde_instance, service.c_str(), CP_WINUNICODE);
  if (!DdeNameService(dde_instance, name, nullptr, DNS_REGISTER)) say("error DdeNameService");
}

// Scheduled actions, by their thread timer.
std::map<UINT_PTR, std::function<void()>> scheduled;

void schedule(double seconds, std::function<void()> action) {
  const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), nullptr);
  scheduled[timer] = std::move(action);
}

void bring_to_front(const std::wstring& title) {
  const auto found = windows_by_title.find(title);
  if (found == windows_by_title.end()) {
    say("error no window " + to_utf8(title));
    return;
  }
  ShowWindow(found->second, SW_SHOW);
  BringWindowToTop(found->second);
  SetForegroundWindow(found->second);
  say("front " + to_utf8(title));
}

void retitle(const std::wstring& old_title, const std::wstring& new_title) {
  const auto found = windows_by_title.find(old_title);
  if (found == windows_by_title.end()) {
    say("error no window " + to_utf8(old_title));
    return;
  }
  HWND window = found->second;
  windows_by_title.erase(found);
  windows_by_title[new_title] = window;
  SetWindowTextW(window, new_title.c_str());
  say("retitled " + to_utf8(new_title));
}

// "A=B" split at the first "="; "X@S" split at the last "@".
std::pair<std::wstring, std::wstring> split_at(const std::wstring& text, wchar_t mark, bool last) {
  const std::size_t at = last ? text.rfind(mark) : text.find(mark);
  if (at == std::wstring::npos) return {text, std::wstring()};
  return {text.substr(0, at), text.substr(at + 1)};
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Tests end the program, not the user.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_window_classes() {
  WNDCLASSEXW plain{};
  plain.cbSize = sizeof(plain);
  plain.lpfnWndProc = window_procedure;
  plain.hInstance = GetModuleHandleW(nullptr);
  plain.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  plain.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  plain.lpszClassName = window_class;
  RegisterClassExW(&plain);
  plain.lpszClassName = toolbar_class;
  RegisterClassExW(&plain);
}

// Ends the message loop once standard input ends, so the program never outlives its test.
void quit_when_input_ends(DWORD main_thread) {
  std::thread([main_thread] {
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    }
    PostThreadMessageW(main_thread, WM_QUIT, 0, 0);
  }).detach();
}

// "SUBJECT@SECONDS".
struct timed_value {
  std::wstring subject;
  double seconds = 0;
};

timed_value timed(const std::wstring& value) {
  const auto [subject, when] = split_at(value, L'@', true);
  return {subject, std::wcstod(when.c_str(), nullptr)};
}

void carry_out(const std::vector<std::wstring>& arguments) {
  std::wstring address_class = L"Edit";
  std::wstring dde_service;
  bool with_browser = false;
  for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
    const std::wstring& option = arguments[i];
    const std::wstring& value = arguments[i + 1];
    if (option == L"--window") {
      show_top_level(value);
    } else if (option == L"--child-of") {
      show_child_of(value);
    } else if (option == L"--modal" || option == L"--tool") {
      const auto [owner, dialog] = split_at(value, L'=', false);
      show_dialog(owner, dialog, option == L"--modal");
    } else if (option == L"--browser") {
      const auto [title, address] = split_at(value, L'=', false);
      browser = {title, address};
      with_browser = true;
    } else if (option == L"--address-class") {
      address_class = value;
    } else if (option == L"--dde") {
      dde_service = value;
    } else if (option == L"--front") {
      const timed_value front = timed(value);
      schedule(front.seconds, [title = front.subject] { bring_to_front(title); });
    } else if (option == L"--retitle") {
      const timed_value change = timed(value);
      const auto [from, to] = split_at(change.subject, L'=', false);
      schedule(change.seconds, [from = from, to = to] { retitle(from, to); });
    } else {
      say("error unknown option " + to_utf8(option));
    }
  }
  if (with_browser) show_browser(address_class);
  if (!dde_service.empty()) register_dde(dde_service);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments(argv + 1, argv + count);
  LocalFree(argv);

  register_window_classes();
  quit_when_input_ends(GetCurrentThreadId());
  carry_out(arguments);
  say("ready");

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr) {
      const auto due = scheduled.find(message.wParam);
      if (due != scheduled.end()) {
        KillTimer(nullptr, due->first);
        const std::function<void()> action = due->second;
        scheduled.erase(due);
        action();
      }
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (dde_instance != 0) DdeUninitialize(dde_instance);
  return 0;
}
