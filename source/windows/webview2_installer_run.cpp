/*
 * Runs the WebView2 bootstrapper from the program folder with /silent /install on a detached
 * thread. That thread waits for the bootstrapper to exit and posts the outcome to a window as
 * webview2_installer_finished.
 */
#include "windows/webview2_installer_run.h"

#include <thread>

#include "core/debug_log.h"
#include "windows/unique_handle.h"
#include "windows/wide_text.h"
#include "windows/windows_error_text.h"

namespace zt {

namespace {

void run_and_report(const std::string& path, HWND window) {
  // The path is quoted so that a folder containing spaces stays one argument. CreateProcessW may
  // write to the command line, so a local copy's data() is passed.
  std::wstring command_line = L"\"" + to_wide(path) + L"\" /silent /install";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &started)) {
    const DWORD error = GetLastError();
    write_debug_log("[windows_ui]WEBVIEW2: bootstrapper could not be started, error " + windows_error_suffix(error),
                    log_level::errors);
    PostMessageW(window, webview2_installer_finished, 0, static_cast<LPARAM>(error));
    return;
  }
  // Both handles that CreateProcessW returns are owned here, so they close once the wait and the
  // exit-code read are done.
  const unique_handle process(started.hProcess);
  const unique_handle thread(started.hThread);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.get(), &exit_code);
  write_debug_log("[windows_ui]WEBVIEW2: bootstrapper exit code " + std::to_string(exit_code),
                  log_level::user_interface);
  PostMessageW(window, webview2_installer_finished, 1, static_cast<LPARAM>(exit_code));
}

}  // namespace

std::string webview2_installer_path(const std::string& program_folder) {
  return program_folder + "/MicrosoftEdgeWebview2Setup.exe";
}

void start_webview2_installer(const std::string& path, HWND window) {
  std::thread(run_and_report, path, window).detach();
}

}  // namespace zt
