/*
 * Connects the shell's notification icon and the taskbar button to the Assistant window. attach
 * must run once the window exists and detach before it goes, because every timer and icon call
 * uses window_. The window procedure passes each message to handle_message, which routes icon
 * mouse events to the click logic and the context menu, and re-adds the icon when the shell
 * restarts. Timer ticks drive either the icon retry or the focus-session progress.
 */
#include "windows/assistant_tray.h"

#include <utility>

#include "config/config.h"
#include "focus/focus_manager.h"
#include "ui/taskbar_progress.h"
#include "ui/tray_icon_rules.h"
#include "ui/tray_texts.h"
#include "ui/ui.h"
#include "windows/resource_ids.h"
#include "windows/wide_text.h"
#include "windows/windows_ui_log.h"

namespace zt {

namespace {

// The two timer ids must differ, because WM_TIMER tells them apart only by wparam.
constexpr UINT_PTR progress_timer = 1;
constexpr UINT progress_interval_ms = 50;
constexpr UINT_PTR add_icon_retry_timer = 2;
constexpr UINT add_icon_retry_interval_ms = 4000;
constexpr const char* tooltip = "Zentlow";
constexpr const char* alert_title = "Zentlow Alert";

// Registered by name, and let through to the window from the shell's less privileged process.
UINT shell_message(const wchar_t* name) {
  // Every process gets the same number for a name, but it is only known at run time.
  const UINT message = RegisterWindowMessageW(name);
  ChangeWindowMessageFilter(message, MSGFLT_ADD);
  return message;
}

}  // namespace

// The sound switch is read from the settings at each alert, so changing it needs no new icon.
assistant_tray::assistant_tray(ui& owner, HINSTANCE instance, std::string sound_folder,
                               std::function<bool()> minimised_by_user, alert_sound_player play)
    : ui_(owner),
      instance_(instance),
      minimised_by_user_(std::move(minimised_by_user)),
      taskbar_created_(shell_message(L"TaskbarCreated")),
      taskbar_button_created_(shell_message(L"TaskbarButtonCreated")),
      icon_(instance, std::move(sound_folder), [&owner] { return owner.settings().ui_sounds_on.load(); },
            std::move(play)) {}

void assistant_tray::attach(HWND window) {
  window_ = window;
  icon_.set_owner(window);
  log_ui("[windows_system_tray::create] create");
  // The shell may not be ready yet, for example early at sign-in, so a failed add is retried every
  // four seconds.
  if (!icon_.add_icon(tooltip)) SetTimer(window_, add_icon_retry_timer, add_icon_retry_interval_ms, nullptr);
}

void assistant_tray::detach() {
  // The timers are stopped before window_ is cleared, since KillTimer needs the window they were
  // set on.
  KillTimer(window_, add_icon_retry_timer);
  stop_progress();
  progress_.release();
  icon_.remove_icon();
  window_ = nullptr;
}

bool assistant_tray::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  // The shell's registered messages are not constants, so they are checked ahead of the switch.
  if (message == tray_callback_message) {
    on_icon_event(LOWORD(lparam));
    return true;
  }
  if (message == taskbar_created_) {
    log_ui("[windows_ui::assistant] taskbar restarted");
    // The old icon died with the old shell, so it is forgotten rather than removed before it is
    // added again.
    icon_.forget_icon();
    icon_.add_icon(tooltip);
    return true;
  }
  if (message == taskbar_button_created_) {
    progress_.create();
    return true;
  }
  switch (message) {
    case WM_TIMER:
      if (wparam == progress_timer) {
        advance_progress();
        return true;
      }
      if (wparam == add_icon_retry_timer) {
        // The retry timer runs until one add succeeds.
        if (icon_.add_icon(tooltip)) KillTimer(window_, add_icon_retry_timer);
        return true;
      }
      return false;
    case WM_INITMENUPOPUP:
      // Any other menu has no such item and is left as it is.
      ModifyMenuW(reinterpret_cast<HMENU>(wparam), ID_TRAY_LOG_OUT, MF_BYCOMMAND | MF_STRING, ID_TRAY_LOG_OUT,
                  to_wide(account_menu_item_text(ui_.settings().is_activated())).c_str());
      // Reported as handled for every popup menu, whether or not it held the item.
      return true;
    default:
      return false;
  }
}

// `mouse_message` is the low word of the callback's lparam.
void assistant_tray::on_icon_event(UINT mouse_message) {
  switch (mouse_message) {
    case WM_MOUSEMOVE:
      clicks_.on_mouse_move(window_in_use());
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      clicks_.on_button_down();
      break;
    case WM_LBUTTONUP:
      carry_out_tray_click(clicks_.on_button_up(minimised_by_user_(), window_in_use()), ui_,
                           [this] { restore_window(); });
      break;
    case WM_RBUTTONUP:
      show_menu();
      break;
    case NIN_BALLOONUSERCLICK:
      // A balloon click restores a window the user minimised, or otherwise asks the UI to show the
      // Assistant.
      if (balloon_click_action(minimised_by_user_()) == tray_click_action::restore) {
        restore_window();
      } else {
        ui_event show;
        show.type = UI_EVENT_SHOW_ASSISTANT;
        ui_.queue_event(std::move(show));
      }
      break;
    default:
      break;
  }
}

// The window's own restore then tells the page it is visible again.
void assistant_tray::restore_window() { PostMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0); }

// In use means visible, not minimised, and owning the foreground window through its root owner, so
// an owned popup also counts.
bool assistant_tray::window_in_use() const {
  return IsWindowVisible(window_) && !IsIconic(window_) &&
         GetAncestor(GetForegroundWindow(), GA_ROOTOWNER) == window_;
}

void assistant_tray::show_menu() {
  // The menu is loaded for each right click and destroyed once TrackPopupMenu returns, after it
  // has closed.
  HMENU menu = LoadMenuW(instance_, MAKEINTRESOURCEW(IDR_TRAY_MENU));
  if (!menu) {
    log_ui_error("[windows_ui::assistant] cannot load the tray menu");
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the foreground the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(window_);
  TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window_, nullptr);
  DestroyMenu(menu);
}

void assistant_tray::set_state(std::int32_t state) {
  // Read before set_icon, so the progress starts only on the change into a session and not on a
  // repeated session state.
  const bool session_shown = icon_.current_icon() == tray_icon_session;
  icon_.set_icon(tray_icon_for_state(state));
  if (state == TRAY_STATE_FOCUS_SESSION && !session_shown) start_progress();
}

void assistant_tray::start_progress() {
  // The session length is the seconds left at the start, and each tick measures progress against
  // it.
  session_length_ = ui_.focus().secondsLeft();
  if (!progress_.available()) return;
  // The flag keeps a second start from setting the timer again, and it stays false when SetTimer
  // fails.
  if (!progress_running_) progress_running_ = SetTimer(window_, progress_timer, progress_interval_ms, nullptr) != 0;
  progress_.show(window_, taskbar_progress{0, session_length_});
}

void assistant_tray::advance_progress() {
  const std::optional<taskbar_progress> progress = taskbar_progress_for(session_length_, ui_.focus().secondsLeft());
  progress_.show(window_, progress);
  // No progress value means the session has ended; that value is still passed to show before the
  // timer stops.
  if (!progress) stop_progress();
}

void assistant_tray::stop_progress() {
  if (progress_running_) KillTimer(window_, progress_timer);
  progress_running_ = false;
}

void assistant_tray::show_alert(const std::string& text) { icon_.show_balloon(text, alert_title); }

}  // namespace zt
