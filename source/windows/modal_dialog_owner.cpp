#include "windows/modal_dialog_owner.h"

namespace zt {

HWND window_behind_modal_dialog(HWND front) {
  if (front == nullptr) return nullptr;
  const HWND owner = GetWindow(front, GW_OWNER);
  return owner != nullptr && !IsWindowEnabled(owner) ? owner : front;
}

}  // namespace zt
