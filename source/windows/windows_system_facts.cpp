/*
 * Gathers what the probe reports about the user and the machine, each as UTF-8 text that is empty
 * when the call fails. The user name comes from the calling account, or from the active console
 * session's user when the process runs as SYSTEM. The manufacturer, system type, model and OS
 * version each come from one management-service query for one property.
 */
#include "windows/windows_system_facts.h"

#include <windows.h>
#include <wtsapi32.h>

#include "core/debug_log.h"
#include "windows/windows_error_text.h"
#include "windows/wide_text.h"
#include "windows/windows_wmi.h"

namespace zt {
namespace {

constexpr const char* computer_system = "SELECT * FROM Win32_ComputerSystem";

// The user logged on at the physical console; empty when the query fails. The returned buffer is
// freed only after its text has been copied.
std::string console_session_user_name() {
  wchar_t* name = nullptr;
  DWORD bytes = 0;
  if (!WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTSGetActiveConsoleSessionId(), WTSUserName, &name,
                                   &bytes)) {
    return std::string();
  }
  const std::string user = to_utf8(name);
  WTSFreeMemory(name);
  return user;
}

}  // namespace

std::string windows_user_name() {
  wchar_t name[257] = {};
  DWORD length = 257;
  if (!GetUserNameW(name, &length)) {
    write_debug_log("[windows_grabber]user_name: " + windows_error_text(GetLastError()), log_level::user4);
    return std::string();
  }
  const std::string user = to_utf8(name);
  write_debug_log("[windows_grabber]user_name: " + user, log_level::user4);
  // A service runs as SYSTEM, which names no person, so the console session's user is asked
  // instead.
  if (user != "SYSTEM") return user;
  const std::string console_user = console_session_user_name();
  write_debug_log("[windows_grabber]wts_user_name: " + console_user, log_level::user4);
  return console_user;
}

std::string windows_computer_name() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &length)) {
    write_debug_log("[windows_grabber]computer_name: " + windows_error_text(GetLastError()), log_level::user4);
    return std::string();
  }
  // On success `length` holds the characters copied, the terminating zero excluded.
  return to_utf8(std::wstring(name, length));
}

std::string windows_manufacturer() { return query_wmi(computer_system, "manufacturer"); }

std::string windows_system_type() { return query_wmi(computer_system, "systemtype"); }

std::string windows_model() { return query_wmi(computer_system, "model"); }

std::string windows_os_version() { return query_wmi("SELECT * FROM Win32_OperatingSystem", "version"); }

}  // namespace zt
