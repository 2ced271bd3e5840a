#include "windows/windows_shell_open.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdint>

#include "core/debug_log.h"
#include "windows/windows_error_text.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

constexpr std::uint32_t shell_log_level = log_level::debug | log_level::warnings;

void log_line(const std::string& text) { write_debug_log(text, shell_log_level); }

}  // namespace

bool shell_open(const std::string& file, const std::string& parameters) {
  // The shell may hand the request to COM objects of this thread's apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring wide_file = to_wide(file);
  const std::wstring wide_parameters = to_wide(parameters);
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, L"open", wide_file.c_str(), wide_parameters.c_str(), nullptr, SW_SHOWNORMAL));
  const DWORD error = GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  const std::string subject = "[windows_ui:ux_open_url]url = " + (parameters.empty() ? file : file + " " + parameters);
  if (result > 32) {
    log_line(subject + "   success with attempt : open with empty param");
    return true;
  }
  log_line(subject + "   failed with:");
  log_line("\tShellExecute return = " + std::to_string(result));
  log_line("\tGetLastErrorAsString() = " + windows_error_text(error));
  return false;
}

}  // namespace zt
