#pragma once
// What the Assistant window's setup panel says while the WebView2 runtime is missing, being
// installed or failing to start. An empty text means its control is hidden.

#include <cstdint>
#include <string>

namespace zt {

enum class setup_panel_state {
  page_shown = 0,
  installer_available = 1,
  no_installer = 2,
  installing = 3,
  install_failed = 4,
  starting = 5,
  start_failed = 6,
};

struct setup_panel_texts {
  std::string title;
  std::string body;
  std::string detail;
  std::string manual_download_link;
  std::string sign_in_link;
  std::string primary_button;
  std::string dismiss_button;
  bool error_icon = false;
  bool marquee = false;
};

// `detail` is what the install-failed and start-failed states report; `web_engine` is what the
// start-failed state says could not be started.
setup_panel_texts setup_panel_texts_for(setup_panel_state state, bool signed_in, const std::string& detail,
                                        const std::string& web_engine = "Microsoft Edge WebView2");

// Why a bootstrapper run left no runtime: its exit code when it ran, else the Windows error that
// kept it from starting.
std::string installer_failure_reason(bool ran, std::uint32_t code_or_error);
// The reason followed by what that means for tracking.
std::string installer_failure_detail(const std::string& reason, bool signed_in);

// "0x%08lX" of a result or exit code.
std::string hex_code(std::uint32_t code);

}  // namespace zt
