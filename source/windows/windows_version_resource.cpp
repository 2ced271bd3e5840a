/*
 * Reads the fixed block of a program file's version resource and formats its product version as
 * four dotted numbers. Each failing step (no size, no data, no fixed block) goes through
 * unreadable, which logs the last system error and returns unknown_version. own_program_file_name
 * strips the folder from this process's module path.
 */
#include "windows/windows_version_resource.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "capture/grabber.h"
#include "core/debug_log.h"
#include "windows/windows_error_text.h"
#include "windows/wide_text.h"

namespace zt {

namespace {

std::string unreadable(const std::wstring& path) {
  write_debug_log("[windows_grabber]get_version: no readable version resource in " + to_utf8(path) + ": " +
                      windows_error_text(GetLastError()),
                  log_level::debug);
  return unknown_version;
}

}  // namespace

std::string product_version(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return unreadable(path);
  std::vector<unsigned char> resource(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, resource.data())) return unreadable(path);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  if (!VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size) || fixed == nullptr ||
      fixed_size < sizeof(VS_FIXEDFILEINFO)) {
    return unreadable(path);
  }
  // Four 16-bit numbers take at most 23 characters with their dots, so 48 always fits.
  char text[48];
  std::snprintf(text, sizeof(text), "%d.%d.%d.%d", static_cast<int>(HIWORD(fixed->dwProductVersionMS)),
                static_cast<int>(LOWORD(fixed->dwProductVersionMS)),
                static_cast<int>(HIWORD(fixed->dwProductVersionLS)),
                static_cast<int>(LOWORD(fixed->dwProductVersionLS)));
  return text;
}

std::wstring own_program_file_name() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring full(path, length);
  // With no backslash, find_last_of returns npos, npos + 1 wraps to 0, and the whole path is
  // returned.
  return full.substr(full.find_last_of(L'\\') + 1);
}

}  // namespace zt
