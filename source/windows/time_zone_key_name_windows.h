#pragma once
// Where Windows records the time zone the system is set to.

#include <windows.h>

#include <string>

namespace zt {

constexpr const wchar_t* time_zone_information_key = L"SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation";

// The "TimeZoneKeyName" text of `key_path` under `root`; empty when the key or a text value of
// at most 128 characters is not there.
std::string time_zone_key_name_in(HKEY root, const std::wstring& key_path);

}  // namespace zt
