// The Assistant page in the window's browser control: starting the control, the host key and the
// navigation that waits for it, scripts in both directions, and the page's health check.
#include <cstdint>

#include "config/config.h"
#include "core/paths.h"
#include "ui/assistant_page_events.h"
#include "ui/host_scripts.h"
#include "ui/load_error_page.h"
#include "windows/windows_ui.h"
#include "windows/windows_ui_log.h"

namespace zt {

namespace {

// The HRESULT is reinterpreted as unsigned, so failure codes, which are negative, print as hex
// rather than with a sign.
std::string hr_text(HRESULT result) { return hex_code(static_cast<std::uint32_t>(result)); }

}  // namespace

// Returns when a start is pending or the control is ready, so repeated calls start no second
// environment. A missing runtime goes to runtime_missing, and a synchronous start failure goes to
// the setup panel; an asynchronous failure arrives later through on_webview_failed.
void windows_ui::create_webview_environment() {
  if (webview_.pending() || webview_.ready()) return;
  const webview2_runtime runtime = loader_.available_runtime();
  if (!runtime.available()) {
    log_ui_error("[windows_ui]WEBVIEW2: runtime not available (hr " + hr_text(runtime.result) + ")");
    runtime_missing(false);
    return;
  }
  log_ui("[windows_ui]WEBVIEW2: runtime available, version " + runtime.version);
  const HRESULT result = webview_.start(loader_, window_, configuration_directory());
  if (FAILED(result)) {
    log_ui_error("[windows_ui]ASSISTANT: CreateCoreWebView2EnvironmentWithOptions failed synchronously, hr " +
              hr_text(result));
    show_setup_panel(setup_panel_state::start_failed, "Error " + hr_text(result) + ".", true);
    mark_initialized_without_page("environment creation failed synchronously");
  }
}

void windows_ui::on_webview_failed(HRESULT result) {
  log_ui_error("[windows_ui]ASSISTANT: environment creation failed, hr " + hr_text(result));
  show_setup_panel(setup_panel_state::start_failed, "Error " + hr_text(result) + ".", true);
  mark_initialized_without_page("environment creation failed");
}

void windows_ui::on_webview_ready() {
  log_ui_error("[windows_ui]ASSISTANT: controller is not nullptr");
  // The background follows dark_mode_, so the control's empty area matches the window's theme
  // before any page paints.
  webview_.set_background(dark_mode_ ? RGB(10, 10, 10) : RGB(253, 253, 253));
  webview_.enable_scripts_and_messages();
  webview_.fit(window_);
  // The resize acknowledgement script is registered before the host key script; its result is
  // ignored.
  webview_.add_document_script(resize_acknowledge_script(), [](HRESULT, const std::wstring&) {});
  // Set first: a registration that completes at once navigates.
  navigation_pending_ = true;
  inject_host_key_script();
  // Navigates here only when inject_host_key_script neither navigated itself (by an immediate
  // callback or a failed issue) nor left a registration outstanding, for example when it returned
  // early.
  if (!host_key_pending_ && navigation_pending_) {
    navigation_pending_ = false;
    navigate_to_cached_page();
  }
}

// The old script is removed first so that new documents run only the script with the current key.
// host_key_pending_ is set before the call is issued, so a navigate_to_cached_page in between is
// deferred. Success and failure both release a deferred navigation, so the page still loads
// without the key.
void windows_ui::inject_host_key_script() {
  if (!webview_.ready()) return;
  webview_.remove_document_script(host_key_script_id_);
  host_key_script_id_.clear();
  host_key_pending_ = true;
  const HRESULT issued = webview_.add_document_script(
      host_key_script(settings().data_key.get()), [this](HRESULT result, const std::wstring& id) {
        host_key_pending_ = false;
        if (SUCCEEDED(result)) {
          host_key_script_id_ = id;
          log_ui("[windows_ui]ASSISTANT: key injection script registered");
        } else {
          log_ui_warning("[windows_ui]ASSISTANT: key injection script registration failed, hr " + hr_text(result));
        }
        if (navigation_pending_) {
          navigation_pending_ = false;
          navigate_to_cached_page();
        }
      });
  // When the call cannot be issued, the flag and any deferred navigation are handled here, so
  // navigation is not left waiting.
  if (FAILED(issued)) {
    host_key_pending_ = false;
    log_ui_warning("[windows_ui]ASSISTANT: key injection script could not be issued, hr " + hr_text(issued));
    if (navigation_pending_) {
      navigation_pending_ = false;
      navigate_to_cached_page();
    }
  }
}

void windows_ui::navigate_to_cached_page() {
  if (!webview_.ready()) return;
  // The first document of every navigation sees the current host key.
  if (host_key_pending_) {
    navigation_pending_ = true;
    return;
  }
  webview_.navigate("file:///" + assistant_page_path());
}

void windows_ui::on_navigation_completed() {
  log_ui_error("[windows_ui]ASSISTANT: NavigationCompleted");
  // Hiding and showing the control once makes it paint the new document.
  webview_.set_visible(false);
  webview_.set_visible(true);
  // Later navigations, such as reloads or the load error page, do not call on_ui_ready again.
  if (!page_loaded_once_) {
    page_loaded_once_ = true;
    on_ui_ready();
  }
  if (panel_state_ != setup_panel_state::page_shown) hide_setup_panel();
}

void windows_ui::on_web_message(const std::string& json) {
  log_ui_error("[windows_ui]ASSISTANT: WebMessageReceived");
  log_ui_error("[windows_ui]ASSISTANT: " + json);
  // Resize acknowledgements are consumed here and never reach the page event handler; one whose
  // size does not match the pending size is dropped.
  if (const auto size = resize_frame_ready_size(json)) {
    if (pending_size_.acknowledged_by(size->first, size->second)) commit_pending_size();
    return;
  }
  on_respond_to_webview_events(*this, json);
}

void windows_ui::send_javascript_to_assistant_webview(const std::string& script) {
  log_ui("[windows_ui:ASSISTANT]send_javascript_to_assistant_webview: " + script);
  if (!webview_.ready()) {
    log_ui("[windows_ui]ASSISTANT: _webViewWindow is null");
    return;
  }
  // script is captured by value so the completion log can still name it after this call has
  // returned.
  const HRESULT issued = webview_.execute_script(script, [script](HRESULT result, const std::string& answer) {
    if (FAILED(result)) {
      log_ui_warning("[windows_ui]ASSISTANT: ExecuteScript failed, hr " + hr_text(result) + " for: " + script);
    } else {
      log_ui("[windows_ui]ASSISTANT: ExecuteScript result " + (answer.empty() ? std::string("null") : answer));
    }
  });
  if (FAILED(issued)) log_ui_warning("[windows_ui]ASSISTANT: ExecuteScript could not be issued, hr " + hr_text(issued));
}

void windows_ui::show_ready_page() {
  if (panel_state_ != setup_panel_state::page_shown) hide_setup_panel();
  // A window that is already visible and not minimised keeps its position; only a hidden or
  // minimised one is placed again.
  if (!IsWindowVisible(window_) || IsIconic(window_)) {
    position_assistant_window(page_width_or_default(), page_height_or_default());
  }
  apply_z_order();
  ShowWindow(window_, SW_SHOW);
  SetActiveWindow(window_);
  SetForegroundWindow(window_);
  webview_.fit(window_);
  webview_.move_focus();
  // On the first show the page is reloaded. The cache refresh starts only for a signed-in client
  // and when the service exists; its failure is posted to the window as
  // show_load_error_page_message rather than calling show_load_error_page directly, and the lambda
  // captures the handle, not this.
  if (first_show_) {
    first_show_ = false;
    webview_.execute_script("location.reload();", [](HRESULT, const std::string&) {});
    if (!signed_in()) {
      write_debug_log("[windows_ui]ASSISTANT: skipping first-show refresh, client not authenticated",
                      log_level::network | log_level::user_interface);
    } else if (services().refresh_page_cache) {
      HWND window = window_;
      first_show_refresh_.start(services().refresh_page_cache,
                                [window] { PostMessageW(window, show_load_error_page_message, 0, 0); });
    }
  }
  ping_webview();
  queue_java_script(show_assistant_script());
}

void windows_ui::ping_webview() {
  log_ui("[windows_ui:ping_webview]ASSISTANT");
  if (!webview_.ready()) {
    log_ui("[windows_ui:ping_webview]ASSISTANT: _webViewWindow is null");
    return;
  }
  // Skipped until the page reports ready, since the ping calls into the page's client object.
  if (!page_ready()) return;
  const HRESULT issued = webview_.execute_script("ZEV.client.ping()", [this](HRESULT result, const std::string& answer) {
    log_ui("[windows_ui:ping_webview]ASSISTANT: hr " + hr_text(result) + " result " + answer);
    // ExecuteScript hands back the result as JSON, so the string pong arrives with its quotes. Any
    // other answer, or a failed call, marks the page not ready and refreshes the cache or shows
    // the error page.
    if (SUCCEEDED(result) && answer == "\"pong\"") return;
    log_ui_warning("[windows_ui:ping_webview]ASSISTANT: ping failed; refreshing the cached assistant");
    set_page_ready(false);
    refresh_page_cache_or_show_load_error();
  });
  if (FAILED(issued)) {
    log_ui_warning("[windows_ui:ping_webview]ASSISTANT: ExecuteScript could not be issued, hr " + hr_text(issued));
  }
}

bool windows_ui::refresh_page_cache_or_show_load_error() {
  // A refreshed cache reloads the page by itself (through the UI event queue).
  const bool refreshed = services().refresh_page_cache && services().refresh_page_cache();
  if (!refreshed) show_load_error_page();
  return refreshed;
}

void windows_ui::show_load_error_page() {
  write_debug_log("[windows_ui]ASSISTANT: showing load error page", log_level::network | log_level::user_interface);
  if (!webview_.ready()) {
    log_ui("[windows_ui]ASSISTANT: cannot show load error, _webviewWindow is null");
    return;
  }
  webview_.navigate_to_string(load_error_page);
  // Marking the page not ready stops later pings against the error page.
  set_page_ready(false);
}

void windows_ui::reload_assistant_window() {
  log_ui("[windows_ui]ASSISTANT: reload assistant window");
  if (!webview_.ready()) {
    log_ui("[windows_ui]ASSISTANT: still nullptr");
    return;
  }
  SetActiveWindow(window_);
  // Goes through navigate_to_cached_page, so a reload still waits for a host key registration that
  // is in progress.
  navigate_to_cached_page();
}

}  // namespace zt
