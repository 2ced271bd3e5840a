#include "windows/msaa_accessibility_tree.h"

#include <windows.h>

#include "core/debug_log.h"
#include "windows/com_apartment.h"
#include "windows/modal_dialog_owner.h"
#include "windows/msaa_accessibility_node.h"

namespace zt {

accessibility_root msaa_accessibility_tree::foreground_root() {
  const com_apartment_entry apartment = enter_com_apartment();
  if (apartment.first) {
    write_debug_log("[windows_extended_info_grabber_url]CoInitializeEx result: " + std::to_string(apartment.result),
                    log_level::url_capturing);
  }
  accessibility_root root;
  const HWND window = window_behind_modal_dialog(GetForegroundWindow());
  if (window == nullptr) return root;
  Microsoft::WRL::ComPtr<IAccessible> element;
  root.result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(element.GetAddressOf()));
  root.failed = FAILED(root.result);
  if (!root.failed && element) root.node = std::make_unique<msaa_accessibility_node>(std::move(element));
  return root;
}

}  // namespace zt
