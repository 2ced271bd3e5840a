/*
 * Runs the Windows side of the console UI: one modeless dialog shows either the WebView2 page or a
 * native setup panel, with the tray and display-power helpers attached to it. InitInstance creates
 * the dialog, whose WM_INITDIALOG stores this object in the window's user data and starts the
 * WebView2 environment; run_message_loop then pumps messages, ticks event_handler and polls the
 * URI handoff buffer. A missing or failing runtime switches panel_state_ to a setup panel that can
 * run the bundled installer; forget_window resets the per-window state once the dialog is gone.
 */
#include "windows/windows_ui.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "lifecycle/uri_handoff.h"
#include "ui/assistant_window_geometry.h"
#include "ui/host_scripts.h"
#include "ui/web_page_addresses.h"
#include "windows/dark_title_bar.h"
#include "windows/program_icon.h"
#include "windows/resource_ids.h"
#include "windows/webview2_installer_run.h"
#include "windows/wide_text.h"
#include "windows/windows_error_text.h"
#include "windows/windows_ui_log.h"

namespace zt {

namespace {

// The setup panel's size in page pixels, scaled to the monitor's DPI like the page's own size.
constexpr int setup_panel_width = 460;
constexpr int setup_panel_height = 300;
// The window's timer that commits a size the page did not acknowledge.
constexpr UINT_PTR resize_fallback_timer = 3;
constexpr const char* webview2_download_page = "https://developer.microsoft.com/microsoft-edge/webview2/";

// The work area of the monitor nearest the window, or the primary monitor's through
// SPI_GETWORKAREA when that query fails; window sizes and positions are kept inside it.
screen_rect work_area_of(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT work{};
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    work = monitor.rcWork;
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  }
  return {work.left, work.top, work.right, work.bottom};
}

// The window size, frame included, whose client area is `page_width` x `page_height` page pixels.
SIZE window_size_for_page(HWND window, int page_width, int page_height) {
  const UINT dpi = window_dpi(window);
  // Each side is at least one device pixel, so a zero or negative page size still yields a real
  // client area before the frame is added.
  RECT frame{0, 0, std::max(1, page_to_device(page_width, dpi)), std::max(1, page_to_device(page_height, dpi))};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// The client area of a `width` x `height` window, frame excluded.
SIZE client_size_of_frame(HWND window, int width, int height) {
  RECT frame{};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), window_dpi(window));
  // The frame's thickness is measured by adjusting an empty rectangle and then subtracted; each
  // side stays at least 1 even for a window smaller than its frame.
  return {std::max(1L, width - (frame.right - frame.left)), std::max(1L, height - (frame.bottom - frame.top))};
}

// The two setup-panel links, which get a hand cursor and are handled on click like buttons.
bool is_panel_link(int id) {
  return id == IDC_PANEL_DOWNLOAD_LINK || id == IDC_PANEL_SIGN_IN_LINK;
}

}  // namespace

// Records the constructing thread as main_thread_, which quit compares against; the webview_ host
// gets four callbacks into this object: failure, readiness, finished navigation and page messages.
windows_ui::windows_ui(config& settings, FocusManager& focus, ui_services services, std::string program_folder)
    : console_ui(settings, focus, std::move(services)),
      program_folder_(std::move(program_folder)),
      main_thread_(GetCurrentThreadId()),
      loader_(program_folder_),
      instance_(GetModuleHandleW(nullptr)),
      webview_({[this](HRESULT result) { on_webview_failed(result); }, [this] { on_webview_ready(); },
                [this] { on_navigation_completed(); }, [this](const std::string& json) { on_web_message(json); }}) {}

windows_ui::~windows_ui() {
  // Destroyed only while it is still this object's window; WM_DESTROY then runs on_destroy.
  if (window_is_valid()) DestroyWindow(window_);
}

void windows_ui::InitInstance() {
  write_debug_log("[windows_ui]Pre GetModuleHandle error: " + windows_error_text(GetLastError()), log_level::debug);
  instance_ = GetModuleHandleW(nullptr);
  if (!instance_) {
    log_ui_error("[windows_ui]GetModuleHandle error: " + windows_error_text(GetLastError()) +
                        " hInstance1 = " + handle_text(instance_));
    return;
  }
  // Set before the dialog exists, so that it gets WM_DPICHANGED and window_dpi follows its
  // monitor.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  if (!create_window()) {
    log_ui_error("[windows_ui::InitInstance]ASSISTANT: _hwnd_assistant is still null");
    return;
  }
  log_ui("[windows_ui::InitInstance]ASSISTANT: _hwnd_assistant end creation");
  log_ui("[windows_ui::InitInstance] created.  _hwnd_assistant = " + handle_text(window_));
  log_ui("[common_ui]init");
  // On any failure above running_ stays false, so run_message_loop returns 0 at once.
  running_ = true;
}

// Passes this object as the init parameter for dialog_procedure; CreateDialogParamW returns only
// after WM_INITDIALOG, so on_init_dialog has run by the time this is true.
bool windows_ui::create_window() {
  return CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_ASSISTANT), nullptr, dialog_procedure,
                            reinterpret_cast<LPARAM>(this)) != nullptr;
}

// Drains every waiting message, runs event_handler every tick_interval_ms and polls the URI
// buffer, then sleeps until input arrives. WM_QUIT returns its exit code, a non-zero event_handler
// result returns that value, and the loop returns 0 once running_ is false.
int windows_ui::run_message_loop() {
  ULONGLONG last_tick = GetTickCount64();
  ULONGLONG last_poll = last_tick;
  ULONGLONG poll_interval = uri_poll_interval_ms;
  while (running_) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      log_ui("[windows_ui]msg received: " + std::to_string(message.message));
      log_ui("[windows_ui]hwnd_current: " + handle_text(active_dialog_));
      // The active dialog and the help window get keyboard navigation before normal translation.
      if (active_dialog_ && IsDialogMessageW(active_dialog_, &message)) continue;
      if (help_.route_dialog_message(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const ULONGLONG current = GetTickCount64();
    if (current - last_tick >= static_cast<ULONGLONG>(tick_interval_ms)) {
      last_tick = current;
      if (const int result = event_handler(); result != 0) return result;
    }
    if (current - last_poll >= poll_interval) {
      last_poll = current;
      // Launches that queue up behind a URI are taken one after another, not one a second.
      poll_interval = poll_uri_buffer() ? uri_drain_interval_ms : uri_poll_interval_ms;
    }
    // No handles are waited on, so this returns on input or after 25 ms; MWMO_INPUTAVAILABLE also
    // wakes it for input already in the queue.
    MsgWaitForMultipleObjectsEx(0, nullptr, 25, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return 0;
}

void windows_ui::quit() {
  if (GetCurrentThreadId() != main_thread_) {
    // Windows belong to the main thread: it ends the loop and the process takes them down.
    PostThreadMessageW(main_thread_, WM_QUIT, 0, 0);
    return;
  }
  // Destroying runs on_destroy, which forgets the window; a handle already gone is forgotten
  // directly.
  if (window_is_valid()) {
    DestroyWindow(window_);
  } else {
    forget_window();
  }
  PostQuitMessage(0);
}

// Before WM_INITDIALOG the user data holds no object and messages are passed over; after it,
// messages reach handle_message only for the window this object holds.
INT_PTR CALLBACK windows_ui::dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, GWLP_USERDATA, lparam);
    reinterpret_cast<windows_ui*>(lparam)->on_init_dialog(window);
    return FALSE;  // the panel sets the focus itself
  }
  auto* self = reinterpret_cast<windows_ui*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || self->window_ != window) return FALSE;
  return self->handle_message(message, wparam, lparam);
}

// Runs inside CreateDialogParamW. The dark mode is applied again because set_assistant_dark_mode
// skips the title bar while no window exists, and a panel state chosen earlier is shown now
// without taking focus.
void windows_ui::on_init_dialog(HWND window) {
  window_ = window;
  set_assistant_dark_mode(dark_mode_);
  tray_.attach(window);
  display_power_.start(window);
  log_ui("[windows_ui]ASSISTANT: init assistant dialog");
  show_program_icon(window);
  create_webview_environment();
  if (panel_state_ != setup_panel_state::page_shown) show_setup_panel(panel_state_, panel_detail_, false);
}

// TRUE means handled; where a message's answer is a value, it goes through DWLP_MSGRESULT. The
// tray sees every message first.
INT_PTR windows_ui::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  if (tray_.handle_message(message, wparam, lparam)) return TRUE;
  switch (message) {
    // Closing only hides the dialog; the window and its page stay for the next show.
    case WM_CLOSE:
      log_ui("[windows_ui:assistant]WM_CLOSE");
      ShowWindow(window_, SW_HIDE);
      active_dialog_ = nullptr;
      return TRUE;
    case WM_SYSCOMMAND: {
      log_ui("[windows_ui:assistant]WM_SYSCOMMAND");
      // The low four bits of a system command are used by the system, so they are masked off
      // before comparing.
      const WPARAM command = wparam & 0xFFF0;
      if (command == SC_MINIMIZE || command == SC_CLOSE) {
        minimised_by_user_ = command == SC_MINIMIZE;
        queue_java_script(page_scripts::handle_invisible);
      } else if (command == SC_RESTORE) {
        ping_webview();
        queue_java_script(page_scripts::handle_visible);
        minimised_by_user_ = false;
      }
      // FALSE lets default handling still minimise or restore; SC_CLOSE then arrives as WM_CLOSE
      // and hides.
      return FALSE;
    }
    case WM_ACTIVATE:
      log_ui("[windows_ui:assistant]WM_ACTIVATE");
      active_dialog_ = LOWORD(wparam) == WA_INACTIVE ? nullptr : window_;
      return FALSE;
    case WM_SIZE:
      if (panel_state_ != setup_panel_state::page_shown) panel_.layout(window_);
      return FALSE;
    // The suggested rectangle is already scaled for the new DPI; without one the window is placed
    // again from the page size.
    case WM_DPICHANGED: {
      log_ui("[windows_ui:assistant]WM_DPICHANGED");
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      if (suggested) {
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        position_assistant_window(page_width_or_default(), page_height_or_default());
      }
      webview_.fit(window_);
      return TRUE;
    }
    case WM_COMMAND:
      return on_command(LOWORD(wparam), HIWORD(wparam));
    case WM_SETCURSOR:
      // Over a panel link the hand cursor is set and TRUE is returned through DWLP_MSGRESULT, so
      // the dialog does not reset it.
      if (panel_state_ != setup_panel_state::page_shown &&
          is_panel_link(GetDlgCtrlID(reinterpret_cast<HWND>(wparam)))) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(panel_.background());
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<INT_PTR>(panel_.static_colour(reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam)));
    case WM_ERASEBKGND:
      // While the page is shown the default erase runs; with the panel, the footer is painted and
      // erasing is reported done.
      if (panel_state_ == setup_panel_state::page_shown) return FALSE;
      panel_.paint_footer(window_, reinterpret_cast<HDC>(wparam));
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_TIMER:
      if (wparam != resize_fallback_timer) return FALSE;
      log_ui("[windows_ui:assistant] resize ack timed out, committing pending size");
      commit_pending_size();
      return TRUE;
    case show_load_error_page_message:
      show_load_error_page();
      return TRUE;
    case webview2_installer_finished:
      // wparam says whether the installer ran; lparam carries its exit code, or the error when it
      // did not run.
      on_installer_finished(wparam != 0, static_cast<std::uint32_t>(lparam));
      return TRUE;
    case WM_POWERBROADCAST:
      return display_power_.on_power_broadcast(wparam, lparam);
    case WM_DESTROY:
      on_destroy();
      return FALSE;
    default:
      return FALSE;
  }
}

// Tray menu ids are handled whatever the notification code; panel controls only on a click.
// Returns whether the command was handled.
bool windows_ui::on_command(int id, int notification) {
  switch (id) {
    case ID_TRAY_REFRESH_ASSISTANT: {
      const bool refreshed = refresh_page_cache_or_show_load_error();
      log_ui(std::string("[windows_ui::assistant] refresh assistant: ") + (refreshed ? "1" : "0"));
      return true;
    }
    case ID_TRAY_OPEN_TROUBLESHOOTING:
      show_help_window();
      return true;
    case ID_TRAY_LOG_OUT:
      if (settings().is_activated()) {
        on_sign_out();
      } else {
        show_setup_window();
      }
      return true;
    case ID_TRAY_QUIT:
      quit();
      return true;
    default:
      break;
  }
  if (notification != BN_CLICKED) return false;  // STN_CLICKED of the links has the same value
  switch (id) {
    case IDC_PANEL_DOWNLOAD_LINK:
      ux_open_url(webview2_download_page);
      return true;
    case IDC_PANEL_SIGN_IN_LINK:
      ux_open_url(activation_page_url(settings().url.get()));
      return true;
    case IDC_PANEL_PRIMARY_BUTTON:
      // Retries the runtime after a start failure, runs the installer when one is available or
      // after a failed install, and does nothing in other states.
      if (panel_state_ == setup_panel_state::start_failed) {
        show_setup_panel(setup_panel_state::starting, "", true);
        create_webview_environment();
      } else if (panel_state_ == setup_panel_state::installer_available ||
                 panel_state_ == setup_panel_state::install_failed) {
        run_webview2_installer();
      }
      return true;
    case IDC_PANEL_DISMISS_BUTTON:
      log_ui("[windows_ui]ASSISTANT: panel dismissed");
      SendMessageW(window_, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

// Runs while the handle is still valid, so the helpers detach from it before forget_window clears
// the state.
void windows_ui::on_destroy() {
  log_ui("[windows_ui:assistant]WM_DESTROY");
  tray_.detach();
  display_power_.stop();
  panel_.release();
  forget_window();
}

// A handle counts only while it names a live window whose user data is this object; otherwise
// every per-window state is reset on the spot.
bool windows_ui::window_is_valid() {
  if (!window_) return false;
  if (IsWindow(window_) && GetWindowLongPtrW(window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) return true;
  forget_window();
  return false;
}

void windows_ui::forget_window() {
  // The timer is killed while window_ still names the window it was set on.
  cancel_pending_size();
  window_ = nullptr;
  active_dialog_ = nullptr;
  webview_.close();
  host_key_pending_ = false;
  navigation_pending_ = false;
  host_key_script_id_.clear();
  set_page_ready(false);
}

// Without `forced`, a prompt shown less than a day earlier in this session is not repeated. Either
// way the UI is marked ready without the page. The panel shows installing while the installer
// runs, installer_available when its file exists, no_installer otherwise.
void windows_ui::runtime_missing(bool forced) {
  const time_point current = now();
  if (!forced && runtime_prompt_time_ != invalid_time() && current - runtime_prompt_time_ < seconds(86400)) {
    log_ui("[windows_ui]WEBVIEW2: runtime missing; prompt already shown in the last day of this session, not "
           "repeating");
    mark_initialized_without_page("WebView2 runtime unavailable");
    return;
  }
  runtime_prompt_time_ = current;
  const bool installer_exists =
      GetFileAttributesW(to_wide(webview2_installer_path(program_folder_)).c_str()) != INVALID_FILE_ATTRIBUTES;
  const setup_panel_state state = installer_running_ ? setup_panel_state::installing
                                  : installer_exists ? setup_panel_state::installer_available
                                                     : setup_panel_state::no_installer;
  show_setup_panel(state, "", true);
  mark_initialized_without_page("WebView2 runtime unavailable");
}

// Calls after the first do nothing while ready_without_page_ is set.
void windows_ui::mark_initialized_without_page(const std::string& reason) {
  if (ready_without_page_) return;
  ready_without_page_ = true;
  log_ui("[windows_ui]ASSISTANT: marking the UI initialized without the page (" + reason + ")");
  on_ui_ready();
}

// State and detail are stored even without a window, so on_init_dialog can show them later. A
// visible window is resized where it is, kept inside the work area; a hidden one is placed anew by
// position_assistant_window.
void windows_ui::show_setup_panel(setup_panel_state state, const std::string& detail, bool bring_to_front) {
  panel_state_ = state;
  panel_detail_ = detail;
  if (!window_is_valid()) return;
  panel_.show(window_, setup_panel_texts_for(state, signed_in(), detail));
  if (IsWindowVisible(window_)) {
    apply_assistant_window_size(setup_panel_width, setup_panel_height);
  } else {
    position_assistant_window(setup_panel_width, setup_panel_height);
  }
  panel_.layout(window_);
  // on_init_dialog and a failed install pass false, leaving focus where it is.
  if (bring_to_front) {
    apply_z_order();
    ShowWindow(window_, SW_SHOW);
    SetActiveWindow(window_);
    SetForegroundWindow(window_);
  }
  InvalidateRect(window_, nullptr, TRUE);
}

void windows_ui::hide_setup_panel() {
  panel_state_ = setup_panel_state::page_shown;
  panel_detail_.clear();
  if (!window_is_valid()) return;
  panel_.hide(window_);
  apply_assistant_window_size(page_width_or_default(), page_height_or_default());
}

// One installer at a time; a missing file switches the panel to no_installer instead.
// installer_running_ stays set until on_installer_finished.
void windows_ui::run_webview2_installer() {
  if (installer_running_) return;
  const std::string path = webview2_installer_path(program_folder_);
  if (GetFileAttributesW(to_wide(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
    log_ui_error("[windows_ui]WEBVIEW2: bootstrapper not found at " + path);
    show_setup_panel(setup_panel_state::no_installer, "", true);
    return;
  }
  installer_running_ = true;
  show_setup_panel(setup_panel_state::installing, "", true);
  log_ui("[windows_ui]WEBVIEW2: starting bootstrapper " + path);
  start_webview2_installer(path, window_);
}

// The runtime check decides success, not the installer's code: a runtime that is now present opens
// the assistant even after a reported failure.
void windows_ui::on_installer_finished(bool ran, std::uint32_t code_or_error) {
  installer_running_ = false;
  const webview2_runtime runtime = loader_.available_runtime();
  if (runtime.available()) {
    log_ui("[windows_ui]WEBVIEW2: runtime installed (" + runtime.version + "); opening the assistant");
    show_assistant_window();
    return;
  }
  const std::string reason = installer_failure_reason(ran, code_or_error);
  if (ran) {
    log_ui_error("[windows_ui]WEBVIEW2: bootstrapper failed with code " + hex_code(code_or_error));
  } else {
    log_ui_error("[windows_ui]WEBVIEW2: " + reason);
  }
  show_setup_panel(setup_panel_state::install_failed, installer_failure_detail(reason, signed_in()), false);
}

// Recreates the dialog when it is gone and shows the page once WebView2 is ready. Otherwise a
// missing runtime forces the setup prompt; with a runtime present, the starting panel is shown and
// environment creation is started again, whether or not one is pending.
void windows_ui::show_assistant_window() {
  log_ui("[windows_ui]show_assistant_window... Clicked.");
  // This check itself forgets the stale handle, so the one below finds none.
  if (window_ && !window_is_valid()) log_ui("[windows_ui:show_assistant_window] Resetting stale assistant window handle");
  if (window_is_valid()) {
    log_ui("[windows_ui:show_assistant_window] already exists: " + handle_text(window_));
  } else {
    log_ui("[windows_ui]ASSISTANT: _hwnd_assistant is null");
    if (!create_window()) {
      const DWORD error = GetLastError();
      log_ui("[windows_ui]ASSISTANT: _hwnd_assistant is still null");
      log_ui_error("[windows_ui:show_assistant_window]Error creating canary webview dialog: " + windows_error_text(error));
      return;
    }
    log_ui("[windows_ui]ASSISTANT: _hwnd_assistant end creation");
    log_ui("[windows_ui:show_assistant_window] created.  _hwnd_assistant = " + handle_text(window_));
  }
  if (!webview_.ready()) {
    if (!webview_.pending()) {
      if (!loader_.available_runtime().available()) {
        runtime_missing(true);
        return;
      }
      log_ui("[windows_ui]ASSISTANT: runtime is available but the environment is not initialized; retrying");
    }
    show_setup_panel(setup_panel_state::starting, "", true);
    create_webview_environment();
    return;
  }
  show_ready_page();
}

void windows_ui::show_setup_window() {
  log_ui("[windows_ui]show_setup_window -> assistant");
  show_assistant_window();
}

void windows_ui::hide_assistant_window() {
  if (window_is_valid()) ShowWindow(window_, SW_HIDE);
}

bool windows_ui::is_assistant_window_visible() { return window_is_valid() && IsWindowVisible(window_); }

void windows_ui::set_assistant_always_on_top(bool on) {
  if (window_is_valid()) {
    SetWindowPos(window_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Page sizes are at least 1; the other side keeps the page's value or its default.
void windows_ui::set_assistant_height(int height) {
  page_height_ = std::max(height, 1);
  apply_assistant_window_size(page_width_or_default(), page_height_);
}

void windows_ui::set_assistant_width(int width) {
  page_width_ = std::max(width, 1);
  apply_assistant_window_size(page_width_, page_height_or_default());
}

void windows_ui::set_assistant_dark_mode(bool on) {
  dark_mode_ = on;
  log_ui(std::string("[windows_ui:set_assistant_dark_mode]") + (on ? "dark" : "light"));
  panel_.set_dark_mode(on);
  // Panel and WebView colours follow even without a window; the title bar waits until
  // on_init_dialog calls this again.
  webview_.set_background(on ? RGB(10, 10, 10) : RGB(253, 253, 253));
  if (!window_is_valid()) return;
  use_dark_title_bar(window_, on);
  InvalidateRect(window_, nullptr, TRUE);
}

void windows_ui::show_message(const std::string& text, const std::string& caption) {
  log_ui("[windows_ui]show_message: " + text);
  MessageBoxW(message_box_owner(), to_wide(text).c_str(), to_wide(caption).c_str(), MB_OK | MB_SETFOREGROUND);
}

bool windows_ui::ask_ok_cancel(const std::string& text, const std::string& caption) {
  return MessageBoxW(message_box_owner(), to_wide(text).c_str(), to_wide(caption).c_str(),
                     MB_OKCANCEL | MB_SETFOREGROUND) == IDOK;
}

HWND windows_ui::message_box_owner() {
  // The window the user works in: the help window stays on top of other windows, so a box that
  // belonged to the Assistant window would open behind it.
  if (HWND active = GetActiveWindow()) return active;
  return window_is_valid() ? window_ : nullptr;
}

void windows_ui::set_tray_state(std::int32_t state) {
  console_ui::set_tray_state(state);
  tray_.set_state(state);
}

void windows_ui::ux_display_alert_message(const std::string& text) {
  console_ui::ux_display_alert_message(text);
  log_ui("[ZTALERT] windows_ui::ux_display_alert_message() is showing alert: \"" + text + "\" by calling system tray.");
  tray_.show_alert(text);
}

// Shrinking, or any change while the WebView is not ready, moves the window at once. Growing
// resizes the WebView to the new client size first and commits the frame later, through
// commit_pending_size. For a 400x300 window fitted to 460x300, grows is true and the frame waits;
// fitted to 380x300, it is committed now.
void windows_ui::apply_assistant_window_size(int page_width, int page_height) {
  if (!window_is_valid()) return;
  const SIZE size = window_size_for_page(window_, page_width, page_height);
  RECT current{};
  GetWindowRect(window_, &current);
  const screen_rect fitted =
      fit_in_work_area({current.left, current.top, current.right, current.bottom}, size.cx, size.cy,
                       work_area_of(window_), page_to_device(work_area_margin, window_dpi(window_)));
  // An earlier waiting size is dropped, so only the latest request commits.
  cancel_pending_size();
  const bool grows = fitted.width() > current.right - current.left || fitted.height() > current.bottom - current.top;
  if (!grows || !webview_.ready()) {
    commit_window_frame(fitted);
    return;
  }
  const SIZE client = client_size_of_frame(window_, fitted.width(), fitted.height());
  webview_.resize(client.cx, client.cy);
  if (!SetTimer(window_, resize_fallback_timer, pending_window_size::fallback_ms, nullptr)) {
    log_ui("[windows_ui:apply_assistant_window_size] could not arm resize fallback timer, committing immediately");
    commit_window_frame(fitted);
    return;
  }
  pending_size_.wait_for(fitted, client.cx, client.cy);
}

void windows_ui::commit_window_frame(const screen_rect& frame) {
  SetWindowPos(window_, nullptr, frame.left, frame.top, frame.width(), frame.height(), SWP_NOZORDER | SWP_NOACTIVATE);
  webview_.fit(window_);
  webview_.notify_parent_moved();
}

// The fallback timer is killed first so it cannot fire again; an empty take means no frame was
// waiting.
void windows_ui::commit_pending_size() {
  KillTimer(window_, resize_fallback_timer);
  if (const std::optional<screen_rect> frame = pending_size_.take()) commit_window_frame(*frame);
}

void windows_ui::cancel_pending_size() {
  KillTimer(window_, resize_fallback_timer);
  pending_size_.cancel();
}

// Ignores the current position: the window goes to top_right_of_work_area with the DPI-scaled
// margin.
void windows_ui::position_assistant_window(int page_width, int page_height) {
  const SIZE size = window_size_for_page(window_, page_width, page_height);
  const int margin = page_to_device(work_area_margin, window_dpi(window_));
  const screen_rect placed = top_right_of_work_area(size.cx, size.cy, work_area_of(window_), margin);
  log_ui("[windows_ui:position_assistant_window] x = " + std::to_string(placed.left) + " y = " +
         std::to_string(placed.top) + " width = " + std::to_string(placed.width()) +
         " height = " + std::to_string(placed.height()));
  SetWindowPos(window_, nullptr, placed.left, placed.top, placed.width(), placed.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void windows_ui::apply_z_order() { set_assistant_always_on_top(settings().assistant_always_on_top); }

bool windows_ui::signed_in() { return settings().is_authenticated(); }

}  // namespace zt
