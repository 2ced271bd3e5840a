#pragma once
// The installer's uninstall records in the Windows registry.

#include <string>

#include "lifecycle/install_scope.h"

namespace zt {

// Where the service's installer records the client, below each root.
constexpr const wchar_t* zentlow_uninstall_key =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{6A1F2C3D-7B4E-4C5A-9D8E-0F1A2B3C4D5E}_is1";

// The "Inno Setup: App Path" of `uninstall_key` at `place`: below HKEY_LOCAL_MACHINE through
// its 32-bit or 64-bit view, or below HKEY_CURRENT_USER.
install_record read_windows_install_record(const std::wstring& uninstall_key, registry_place place);

}  // namespace zt
