#include "windows/windows_process_executable.h"

#include <psapi.h>

#include <optional>

#include "core/debug_log.h"
#include "windows/unique_handle.h"
#include "windows/windows_error_text.h"
#include "windows/wide_text.h"
#include "windows/windows_wmi.h"

namespace zt {
namespace {

constexpr const char* tag = "[windows_grabber:get_process_name_or_filename]";

// The first module is the executable; none when the module list cannot be read.
std::optional<HMODULE> first_module(HANDLE process) {
  HMODULE module = nullptr;
  DWORD needed = 0;
  if (!EnumProcessModules(process, &module, sizeof(module), &needed) || needed == 0) return std::nullopt;
  return module;
}

std::string module_text(HANDLE process, HMODULE module, bool want_path) {
  wchar_t text[MAX_PATH] = {};
  const DWORD length = want_path ? GetModuleFileNameExW(process, module, text, MAX_PATH)
                                 : GetModuleBaseNameW(process, module, text, MAX_PATH);
  const char* call = want_path ? "GetModuleFileNameEx" : "GetModuleBaseName";
  if (length == 0) {
    write_debug_log(std::string(tag) + call + " GetLastError = " + windows_error_text(GetLastError()),
                    log_level::errors);
    return std::string();
  }
  const std::string result = to_utf8(std::wstring(text, length));
  write_debug_log(std::string(tag) + call + " result = " + result, log_level::debug);
  return result;
}

}  // namespace

std::optional<std::string> process_executable(DWORD process_id, bool want_path) {
  const unique_handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id));
  if (!process) {
    write_debug_log(std::string(tag) + "OpenProcess " + std::to_string(process_id) +
                        " GetLastError = " + windows_error_text(GetLastError()),
                    log_level::debug);
    return std::nullopt;
  }
  if (const std::optional<HMODULE> module = first_module(process.get())) {
    return module_text(process.get(), *module, want_path);
  }
  return process_executable_wmi(process_id, want_path);
}

std::string process_executable_wmi(DWORD process_id, bool want_path) {
  const std::string result = query_wmi("SELECT * FROM Win32_Process WHERE ProcessID=" + std::to_string(process_id),
                                       want_path ? "executablepath" : "name");
  write_debug_log("[windows_grabber]:get_process_name_or_filename_wmi " + result, log_level::user4);
  return result;
}

}  // namespace zt
