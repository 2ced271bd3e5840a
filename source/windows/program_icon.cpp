#include "windows/program_icon.h"

#include <initializer_list>

#include "windows/resource_ids.h"

namespace zt {

void show_program_icon(HWND window) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const WPARAM size : {ICON_BIG, ICON_SMALL}) {
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_ZENTLOW));
    SendMessageW(window, WM_SETICON, size, reinterpret_cast<LPARAM>(icon ? icon : LoadIconW(nullptr, IDI_APPLICATION)));
  }
}

}  // namespace zt
