/*
 * Reads the TimeZoneKeyName registry text, at most 128 characters, either from a given root and
 * key or from the system's time zone key under HKEY_LOCAL_MACHINE.
 */
#include "engine/system_time_zone.h"
#include "windows/time_zone_key_name_windows.h"
#include "windows/windows_registry.h"

namespace zt {

std::string time_zone_key_name_in(HKEY root, const std::wstring& key_path) {
  constexpr std::size_t longest_key_name = 128;
  return read_registry_text(root, key_path, L"TimeZoneKeyName", longest_key_name).text;
}

std::string system_time_zone_key_name() {
  return time_zone_key_name_in(HKEY_LOCAL_MACHINE, time_zone_information_key);
}

}  // namespace zt
