#include "windows/windows_open_page.h"

#include <algorithm>
#include <array>

#include "core/debug_log.h"
#include "ui/setup_panel_texts.h"
#include "windows/com_initialization.h"
#include "windows/windows_error_text.h"

namespace zt {
namespace {

constexpr std::uint32_t open_page_log_level = log_level::debug | log_level::warnings;
constexpr const char* log_tag = "[windows_ui:ux_open_url]";

void log_line(const std::string& text) { write_debug_log(text, open_page_log_level); }

struct open_attempt {
  const char* name;
  shell_request request;
};

// Tried in this order; "null" and "empty" parameters reach the shell differently, and some
// broken associations answer one but not the other.
std::array<open_attempt, 5> open_attempts(const std::string& url) {
  const std::string open = "open";
  return {{
      {"open with empty param", {open, url, std::string()}},
      {"open with null param", {open, url, std::nullopt}},
      {"rundll32 with empty param", {open, "rundll32.exe", "url.dll,FileProtocolHandler " + url}},
      {"null with empty param", {std::nullopt, url, std::string()}},
      {"null with null param", {std::nullopt, url, std::nullopt}},
  }};
}

}  // namespace

bool open_page(const std::string& url, const shell_executor& execute) {
  // The shell may hand the request to COM objects of this thread's apartment.
  const com_initialization com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (FAILED(com.result())) {
    log_line(std::string(log_tag) + " coinitialize failed with hresult: " +
             hex_code(static_cast<std::uint32_t>(com.result())));
  } else {
    log_line(std::string(log_tag) + " coinitialize succeeded");
  }
  const std::string subject = std::string(log_tag) + "url = " + url;
  for (const open_attempt& attempt : open_attempts(url)) {
    const shell_result result = execute(attempt.request);
    if (result.accepted()) {
      log_line(subject + "   success with attempt : " + attempt.name);
      return true;
    }
    log_line(subject + "   failed with:");
    log_line("\tShellExecute return = " + std::to_string(result.code));
    log_line("\tGetLastErrorAsString() = " + windows_error_text(result.error));
    log_line(std::string("\tAttempting: ") + attempt.name);
  }
  return false;
}

bool open_folder_in_explorer(const std::string& path, const shell_executor& execute) {
  std::string folder = path;
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return execute({std::string("open"), "explorer.exe", folder}).accepted();
}

}  // namespace zt
