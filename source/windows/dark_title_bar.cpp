/*
 * Asks the Desktop Window Manager to draw a window's title bar dark or light, and does nothing
 * where dwmapi.dll lacks the function.
 */
#include "windows/dark_title_bar.h"

namespace zt {

namespace {

using set_window_attribute_function = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// The immersive dark mode attribute; builds of Windows 10 before 20H1 knew it by the older number.
constexpr DWORD dark_mode_attribute = 20;
constexpr DWORD dark_mode_attribute_before_20h1 = 19;

set_window_attribute_function set_window_attribute() {
  // Looked up once and kept for the process; the library is never freed, so the pointer stays
  // valid.
  static const set_window_attribute_function function = [] {
    HMODULE library = LoadLibraryW(L"dwmapi.dll");
    return library ? reinterpret_cast<set_window_attribute_function>(
                         reinterpret_cast<void*>(GetProcAddress(library, "DwmSetWindowAttribute")))
                   : nullptr;
  }();
  return function;
}

}  // namespace

void use_dark_title_bar(HWND window, bool dark) {
  const set_window_attribute_function set = set_window_attribute();
  if (!set) return;
  const BOOL value = dark;
  // When the current attribute number fails, the one for builds before 20H1 is tried.
  if (FAILED(set(window, dark_mode_attribute, &value, sizeof value))) {
    set(window, dark_mode_attribute_before_20h1, &value, sizeof value);
  }
}

}  // namespace zt
