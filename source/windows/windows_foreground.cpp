#include "windows/windows_foreground.h"

#include "capture/grabber.h"
#include "core/ascii_case.h"
#include "core/debug_log.h"
#include "windows/windows_error_text.h"
#include "windows/wide_text.h"
#include "windows/windows_process_executable.h"

namespace zt {
namespace {

constexpr int title_limit = 1024;

bool hosts_other_programs(DWORD process_id) {
  const std::string name = ascii_lower(process_executable(process_id, false).value_or(std::string()));
  return name == "applicationframehost.exe" || name == "wsahost.exe";
}

// Reading a process's executable name means reading its module list, the costliest part of a
// scan; the scanner asks every second about the same window. The answer is kept for the window
// and process it was found for (a window belongs to one process for its whole life).
bool window_hosts_other_programs(HWND window, DWORD process_id) {
  struct answer {
    HWND window = nullptr;
    DWORD process_id = 0;
    bool hosts = false;
  };
  thread_local answer last;
  if (last.window != window || last.process_id != process_id) {
    last = {window, process_id, hosts_other_programs(process_id)};
  }
  return last.hosts;
}

struct hosted_search {
  DWORD host = 0;
  DWORD found = 0;
};

BOOL CALLBACK note_foreign_child(HWND child, LPARAM search_address) {
  auto& search = *reinterpret_cast<hosted_search*>(search_address);
  DWORD process_id = 0;
  GetWindowThreadProcessId(child, &process_id);
  // The last such child wins.
  if (process_id != search.host) search.found = process_id;
  return TRUE;
}

std::string title_of(HWND window) {
  wchar_t title[title_limit] = {};
  const int length = GetWindowTextW(window, title, title_limit);
  return to_utf8(std::wstring(title, static_cast<std::size_t>(std::max(length, 0))));
}

}  // namespace

DWORD foreground_process_id() {
  const HWND front = GetForegroundWindow();
  if (front == nullptr) return 0;
  DWORD process_id = 0;
  if (GetWindowThreadProcessId(front, &process_id) == 0) {
    write_debug_log("[windows_grabber::get_active_process_id] GetWindowThreadProcessId failed : " +
                        windows_error_text(GetLastError()) + " PID: " + std::to_string(process_id),
                    log_level::errors);
  }
  if (process_id == 0 || !window_hosts_other_programs(front, process_id)) return process_id;
  hosted_search search{process_id, process_id};
  EnumChildWindows(front, note_foreign_child, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string foreground_window_title() {
  const HWND front = GetForegroundWindow();
  if (front == nullptr) return std::string();
  const HWND owner = GetWindow(front, GW_OWNER);
  const bool owner_disabled = owner != nullptr && !IsWindowEnabled(owner);
  return probe_window_title(title_of(front), owner_disabled ? title_of(owner) : std::string(), owner_disabled);
}

}  // namespace zt
