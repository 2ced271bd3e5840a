#include "windows/win32_window_tree.h"

#include <windows.h>

#include <algorithm>

#include "core/debug_log.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

constexpr UINT answer_limit_ms = 1000;
constexpr int class_name_room = 1024;

HWND hwnd_of(window_handle window) { return reinterpret_cast<HWND>(window); }
window_handle handle_of(HWND window) { return reinterpret_cast<window_handle>(window); }

// The window's answer; 0 when it did not answer in time.
LRESULT send_bounded(window_handle window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(hwnd_of(window), message, wparam, lparam, SMTO_ABORTIFHUNG | SMTO_BLOCK, answer_limit_ms,
                          &answer) == 0) {
    write_debug_log("[win32_window_tree]message " + std::to_string(message) +
                        " unanswered, error: " + std::to_string(GetLastError()),
                    log_level::url_capturing);
    return 0;
  }
  return static_cast<LRESULT>(answer);
}

}  // namespace

window_handle win32_window_tree::foreground_window() { return handle_of(GetForegroundWindow()); }

window_handle win32_window_tree::first_child(window_handle window) {
  return handle_of(GetWindow(hwnd_of(window), GW_CHILD));
}

window_handle win32_window_tree::next_sibling(window_handle window) {
  return handle_of(GetWindow(hwnd_of(window), GW_HWNDNEXT));
}

std::optional<std::string> win32_window_tree::class_name(window_handle window, unsigned long& error) {
  wchar_t name[class_name_room] = {};
  const int length = GetClassNameW(hwnd_of(window), name, class_name_room);
  if (length == 0) {
    error = GetLastError();
    return std::nullopt;
  }
  return to_utf8(std::wstring(name, static_cast<std::size_t>(length)));
}

long win32_window_tree::text_length(window_handle window) {
  return static_cast<long>(send_bounded(window, WM_GETTEXTLENGTH, 0, 0));
}

window_text win32_window_tree::text(window_handle window, long max_characters) {
  if (max_characters < 0) return {};
  std::wstring buffer(static_cast<std::size_t>(max_characters) + 1, L'\0');
  window_text read;
  read.copied =
      static_cast<long>(send_bounded(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
  buffer.resize(static_cast<std::size_t>(std::min(std::max(read.copied, 0L), max_characters)));
  read.text = to_utf8(buffer);
  return read;
}

void win32_window_tree::set_text(window_handle window, const std::string& text) {
  const std::wstring wide = to_wide(text);
  send_bounded(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void win32_window_tree::press_enter(window_handle window) { send_bounded(window, WM_KEYDOWN, VK_RETURN, VK_RETURN); }

}  // namespace zt
