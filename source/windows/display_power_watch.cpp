#include "windows/display_power_watch.h"

#include "core/debug_log.h"
#include "windows/display_power_state.h"
#include "windows/windows_error_text.h"

namespace zt {

namespace {

// GUID_CONSOLE_DISPLAY_STATE; its data is a DWORD: 0 off, 1 on, 2 dimmed.
constexpr GUID console_display_state = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr DWORD display_off = 0;

}  // namespace

void display_power_watch::start(HWND window) {
  stop();
  registration_ = RegisterPowerSettingNotification(window, &console_display_state, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (!registration_) {
    write_debug_log("[windows_ui]display power notification unavailable: " + windows_error_text(GetLastError()),
                    log_level::errors);
  }
}

void display_power_watch::stop() {
  if (registration_) UnregisterPowerSettingNotification(registration_);
  registration_ = nullptr;
}

bool display_power_watch::on_power_broadcast(WPARAM event, LPARAM setting) {
  const auto* change = reinterpret_cast<const POWERBROADCAST_SETTING*>(setting);
  if (event != PBT_POWERSETTINGCHANGE || !change || !IsEqualGUID(change->PowerSetting, console_display_state) ||
      change->DataLength < sizeof(DWORD)) {
    return false;
  }
  DWORD state = 0;
  CopyMemory(&state, change->Data, sizeof state);
  // A dimmed display is still on.
  const bool off = state == display_off;
  write_debug_log(off ? "Display is powering off." : "Display is turning on.", log_level::debug);
  set_display_powered_off(off);
  return true;
}

}  // namespace zt
