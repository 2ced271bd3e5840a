/*
 * Tests the Windows tray icon, both through windows_ui's Assistant window and with
 * windows_system_tray on its own. The WindowsTray fixture builds a windows_ui over a temporary
 * program folder and calls InitInstance in SetUp. It then drives the window by sending tray
 * callback, command, system and shell-broadcast messages straight to it, and checks the icon's
 * state, the shell's record and the debug log. The menu tests read the open popup menu from a
 * thread timer that fires inside the menu's own loop. WindowsTrayBalloon builds a tray with an
 * owner window that belongs to the test, and with a callback that records sound paths instead of
 * playing them.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "built_program_files.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "ui/host_scripts.h"
#include "unit/windows/message_pump.h"
#include "unit/windows/screen_capture.h"
#include "support/log_entries.h"
#include "ui/tray_icon_rules.h"
#include "unit/focus/focus_fixture.h"
#include "windows/com_initialization.h"
#include "windows/resource_ids.h"
#include "windows/tray_icon_fields.h"
#include "windows/wide_text.h"
#include "windows/windows_system_tray.h"
#include "windows/windows_ui.h"

namespace zt::testing {
namespace {

// The uID that the callback messages carry and that the shell probes use to find the icon.
constexpr UINT tray_icon_uid = 102;

// The Assistant window with its tray icon, on a machine without the WebView2 runtime (the
// setup panel stands in for the page).
class WindowsTray : public focus_test {
 protected:
  WindowsTray() {
    // Only these log categories are written, and they cover every line the tests look for.
    settings_.debug_log_level = log_level::errors | log_level::user_interface;
    // Clears entries from earlier tests, so each check sees only this test's log.
    reset_debug_log();
    CreateDirectoryW(to_wide(program_folder_).c_str(), nullptr);
  }
  // RemoveDirectoryW succeeds only if the window left the folder empty.
  ~WindowsTray() override { RemoveDirectoryW(to_wide(program_folder_).c_str()); }
  void SetUp() override {
    ui_.InitInstance();
    // A fatal failure in SetUp stops the test before its body runs.
    ASSERT_TRUE(IsWindow(window()));
  }

  HWND window() { return ui_.assistant_window(); }
  void minimise() {
    SendMessageW(window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Drains the events that minimising queued; pop_event returns UI_EVENT_NONE once the queue is
    // empty, so later pumps see only new events.
    while (ui_.pop_event().type != UI_EVENT_NONE) {
    }
  }
  // The window's restore command tells the page that it is visible again. (Whether the window
  // manager shows it at once is its own business.) Notes the other events on the way.
  bool restore_reaches_window() {
    // Each pass of the pump pops at most one event, and the pump stops at the handle_visible
    // script or after 5000 ms.
    return pump(5000, [this] {
      const ui_event queued = ui_.pop_event();
      // Script sends and empty pops are expected on the way; anything else is kept so a test can
      // assert that nothing else came.
      if (queued.type != UI_EVENT_NONE && queued.type != UI_EVENT_SEND_JS) other_events_.push_back(queued.type);
      return queued.java_script == std::optional<std::string>(page_scripts::handle_visible);
    });
  }
  const windows_system_tray& icon() { return ui_.tray().icon(); }
  // wParam carries the icon's uID and lParam the mouse message, in the layout the window's tray
  // callback takes apart.
  void icon_event(UINT mouse_message) { SendMessageW(window(), tray_callback_message, tray_icon_uid, mouse_message); }
  // A high word of 0 marks the command as coming from a menu, not from a control.
  void command(int id) { SendMessageW(window(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // Whether the shell still knows the icon: it lets the icon be changed.
  bool shell_has_icon() {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = window();
    record.uID = tray_icon_uid;
    // A NIM_MODIFY that sets no fields changes nothing, but it fails when the shell has no icon
    // for this window and uID, so it serves as a probe.
    return Shell_NotifyIconW(NIM_MODIFY, &record) != FALSE;
  }

  com_initialization com_;
  bool page_refreshed_ = false;
  std::vector<std::int32_t> other_events_;
  // The process ID keeps test runs that happen at the same time out of each other's folders.
  const std::string program_folder_ =
      temporary_directory() + "zentlow-tray-test-" + std::to_string(GetCurrentProcessId());
  // Members are built in the order they are declared, so com_ and program_folder_ exist before ui_
  // is built, and they outlive it.
  windows_ui ui_{settings_, focus_, services(), program_folder_};

 private:
  ui_services services() {
    ui_services noted;
    // Notes the call and reports success to the UI.
    noted.refresh_page_cache = [this] { return page_refreshed_ = true; };
    return noted;
  }
};

TEST_F(WindowsTray, TheWindowAddsTheIconWithTheProgramsPicture) {
  EXPECT_TRUE(icon().installed());
  EXPECT_TRUE(shell_has_icon());
  EXPECT_EQ(icon().current_icon(), IDI_ZENTLOW);
  EXPECT_TRUE(debug_log_has("64:[windows_system_tray::create] create"));
  EXPECT_TRUE(debug_log_has("64:[windows_system_tray::add_icon] add_icon"));
  EXPECT_FALSE(debug_log_mentions("failed to"));
  EXPECT_FALSE(debug_log_mentions("not installed"));
}

// Several states share a picture: error and unread feed both show attention, and focus session and
// timer both show focus.
TEST_F(WindowsTray, EachStateShowsItsPicture) {
  const struct {
    std::int32_t state;
    int icon;
  } cases[] = {{TRAY_STATE_PAUSED, IDI_ZENTLOW_PAUSED},   {TRAY_STATE_STATUS_ERROR, IDI_ZENTLOW_ATTENTION},
               {TRAY_STATE_UNREAD_FEED, IDI_ZENTLOW_ATTENTION}, {TRAY_STATE_BLOCKING, IDI_ZENTLOW},
               {TRAY_STATE_FOCUS_SESSION, IDI_ZENTLOW_FOCUS}, {TRAY_STATE_TIMER, IDI_ZENTLOW_FOCUS},
               {TRAY_STATE_NORMAL, IDI_ZENTLOW}};
  for (const auto& test : cases) {
    // Makes a failure report which state it was checking.
    SCOPED_TRACE(test.state);
    ui_.set_tray_state(test.state);
    EXPECT_EQ(ui_.get_tray_state(), test.state);
    EXPECT_EQ(icon().current_icon(), test.icon);
  }
  EXPECT_FALSE(debug_log_mentions("failed to set"));
}

TEST_F(WindowsTray, TextsAreCutToTheShellsFields) {
  const std::string long_text(400, 'x');
  NOTIFYICONDATAW record{};
  set_tooltip_field(record, long_text);
  set_balloon_fields(record, long_text, long_text);
  // szTip holds 128 wide characters, szInfo 256 and szInfoTitle 64. A 400-character text is cut to
  // one less than each size, which leaves room for the terminator.
  EXPECT_EQ(std::wcslen(record.szTip), 127u);
  EXPECT_EQ(std::wcslen(record.szInfo), 255u);
  EXPECT_EQ(std::wcslen(record.szInfoTitle), 63u);
  // The two-byte UTF-8 sequence must become a single UTF-16 character, not two.
  set_tooltip_field(record, "Zentlow \xC3\xA9");
  EXPECT_STREQ(record.szTip, L"Zentlow \u00e9");
}

TEST_F(WindowsTray, AFocusSessionShowsItsProgressOnTheTaskbarButton) {
  // The shell announces the window's button; only then is there a taskbar to draw on.
  SendMessageW(window(), RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
  // Skipped when the progress object reports that it is unavailable even after the button message.
  if (!ui_.tray().progress().available()) {
    GTEST_SKIP() << "this system has no taskbar object";
  }
  // A session from test_epoch_seconds that lasts 1500 seconds.
  ASSERT_TRUE(focus_.respondToUGS(global_state(2, test_epoch_seconds, test_epoch_seconds + 1500)));
  const auto shown = [this] { return ui_.tray().progress().shown(); };

  ui_.set_tray_state(TRAY_STATE_FOCUS_SESSION);
  EXPECT_EQ(shown(), (taskbar_progress{0, 1500}));
  // The bar never shows less than 2 %.
  EXPECT_TRUE(pump(5000, [&] { return shown() == taskbar_progress{30, 1500}; }));
  clock_.advance(seconds(600));
  // 600 seconds after the start gives 600 of 1500, which is 40 %.
  EXPECT_TRUE(pump(5000, [&] { return shown() == taskbar_progress{600, 1500}; }));
  // The tick sets the state again and again: the bar goes on.
  ui_.set_tray_state(TRAY_STATE_FOCUS_SESSION);
  EXPECT_EQ(shown(), (taskbar_progress{600, 1500}));
  // 600 + 900 reaches the session's end at 1500 seconds, and after that the bar goes away.
  clock_.advance(seconds(900));
  EXPECT_TRUE(pump(5000, [&] { return !shown(); }));
}

TEST_F(WindowsTray, TheMenuCommandsDoWhatTheyName) {
  command(ID_TRAY_REFRESH_ASSISTANT);
  EXPECT_TRUE(page_refreshed_);
  EXPECT_TRUE(debug_log_has("64:[windows_ui::assistant] refresh assistant: 1"));

  command(ID_TRAY_OPEN_TROUBLESHOOTING);
  EXPECT_TRUE(ui_.is_help_window_visible());

  // Not signed in: the account item leads to signing in.
  command(ID_TRAY_LOG_OUT);
  EXPECT_TRUE(debug_log_has("64:[windows_ui]show_setup_window -> assistant"));
  EXPECT_FALSE(debug_log_mentions("User chose to sign out"));
  // Once activated, the same command signs out instead of leading to sign-in.
  settings_.activated = true;
  command(ID_TRAY_LOG_OUT);
  EXPECT_TRUE(debug_log_has("2:[User Action][ui::on_sign_out] User chose to sign out."));

  const HWND assistant = window();
  command(ID_TRAY_QUIT);
  EXPECT_FALSE(IsWindow(assistant));
  MSG quit{};
  // Quitting posts WM_QUIT to this thread; taking it off the queue proves it was sent.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The icon goes with its window.
  EXPECT_FALSE(icon().installed());
}

TEST_F(WindowsTray, AClickTogglesTheWindowAndRestoresItWhenMinimised) {
  ui_.show_assistant_window();
  // The window must be in the foreground first, so that the click reads the window as in use.
  ASSERT_TRUE(pump(5000, [this] { return GetForegroundWindow() == window(); }));

  // In use when the mouse came over the icon: the click hides it...
  icon_event(WM_MOUSEMOVE);
  icon_event(WM_LBUTTONDOWN);
  icon_event(WM_LBUTTONUP);
  EXPECT_FALSE(ui_.is_assistant_window_visible());
  EXPECT_TRUE(debug_log_has("64:[windows_ui:assistant]tray click: before press in use, now in use -> hide"));
  // ...and the next click, without a move in between, shows it again.
  icon_event(WM_LBUTTONDOWN);
  icon_event(WM_LBUTTONUP);
  EXPECT_TRUE(ui_.is_assistant_window_visible());
  EXPECT_TRUE(debug_log_has("64:[windows_ui:assistant]tray click: before press not in use, now not in use -> show"));

  // A minimised window is restored on button-up instead of being toggled; no button-down is
  // needed.
  minimise();
  icon_event(WM_MOUSEMOVE);
  icon_event(WM_LBUTTONUP);
  EXPECT_TRUE(restore_reaches_window());
  EXPECT_TRUE(ui_.is_assistant_window_visible());
}

TEST_F(WindowsTray, AClickOnABalloonOpensTheAssistant) {
  icon_event(NIN_BALLOONUSERCLICK);
  // A window that is not minimised gets a show-assistant event queued.
  EXPECT_EQ(ui_.pop_event().type, UI_EVENT_SHOW_ASSISTANT);

  // A window the user minimised comes back as it was instead.
  minimise();
  icon_event(NIN_BALLOONUSERCLICK);
  EXPECT_TRUE(restore_reaches_window());
  // The restore queued nothing but script sends.
  EXPECT_TRUE(other_events_.empty());
}

TEST_F(WindowsTray, AnAlertIsShownAsABalloonFromTheIcon) {
  ui_.ux_display_alert_message("Zentlow is now unpaused.");
  EXPECT_TRUE(debug_log_has("64:[ZTALERT] windows_ui::ux_display_alert_message() is showing alert: \"Zentlow is now "
                            "unpaused.\" by calling system tray."));
  EXPECT_TRUE(debug_log_has("2:[ZTALERT] windows_system_tray::show_balloon() is showing alert: \"Zentlow is now "
                            "unpaused."));
  EXPECT_FALSE(debug_log_mentions("failed to show balloon"));
}

TEST_F(WindowsTray, AfterTheShellRestartsTheIconIsAddedAgain) {
  NOTIFYICONDATAW record{};
  record.cbSize = sizeof record;
  record.hWnd = window();
  record.uID = tray_icon_uid;
  // Takes the icon out behind the tray's back, as a shell restart would.
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &record));
  ASSERT_FALSE(shell_has_icon());
  // Picks a state while the shell has no icon; after the re-add the icon must show the program's
  // picture, not the paused one.
  ui_.set_tray_state(TRAY_STATE_PAUSED);

  // Cleared so the failure checks below cover only the re-add.
  reset_debug_log();
  // TaskbarCreated is the registered message the shell broadcasts after it restarts.
  SendMessageW(window(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(shell_has_icon());
  EXPECT_EQ(icon().current_icon(), IDI_ZENTLOW);
  EXPECT_TRUE(debug_log_has("64:[windows_ui::assistant] taskbar restarted"));
  EXPECT_FALSE(debug_log_mentions("failed to add icon"));
  EXPECT_FALSE(debug_log_mentions("already installed"));
}

// The menu as the screen shows it, read while it is open: a timer of the thread fires inside
// the menu's own loop.
struct open_menu {
  // Counts timer ticks on which no visible menu was found.
  int looks = 0;
  std::wstring account_item;
  bool drawn = false;
};
// Global, because a timer callback gets no pointer to the test.
open_menu seen_menu;
// Five seconds of looks: a menu that never shows is closed, and the test fails.
constexpr int menu_looks_limit = 50;

void CALLBACK look_at_menu(HWND, UINT, UINT_PTR timer, DWORD) {
  // #32768 is the window class of popup menus.
  HWND menu_window = FindWindowW(L"#32768", nullptr);
  if (!menu_window || !IsWindowVisible(menu_window)) {
    if (++seen_menu.looks < menu_looks_limit) return;
    // Gives up after 50 ticks: killing the timer and ending the menu let the blocking icon_event
    // return, and the checks then fail.
    KillTimer(nullptr, timer);
    EndMenu();
    return;
  }
  KillTimer(nullptr, timer);
  // MN_GETHMENU asks the menu window for the menu it shows.
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
  wchar_t text[64] = {};
  // Reads the account item by its command ID, at most 63 characters plus the terminator.
  GetMenuStringW(menu, ID_TRAY_LOG_OUT, text, 64, MF_BYCOMMAND);
  seen_menu.account_item = text;
  // Give it time to paint, then look.
  pump(300);
  RECT area{};
  GetWindowRect(menu_window, &area);
  const screen_capture capture(menu_window);
  // Background, text and the text's smoothing: more than a blank rectangle's one or two.
  seen_menu.drawn = capture.colours(area).size() > 3;
  if (const char* path = std::getenv("ZENTLOW_SCREENSHOT")) capture.save_bitmap(path);
  // Closes the menu, so the SendMessageW of WM_RBUTTONUP returns.
  EndMenu();
}

TEST_F(WindowsTray, ARightClickOpensTheMenuWithTheAccountItemForTheUser) {
  const struct {
    bool activated;
    const wchar_t* account_item;
  } cases[] = {{false, L"Log In"}, {true, L"Log Out"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.activated);
    settings_.activated = test.activated;
    // Reset for each case, so no case reads what an earlier one saw.
    seen_menu = {};
    // A timer without a window belongs to the thread and fires every 100 ms in any loop that
    // dispatches messages, the menu's loop included.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, look_at_menu);
    // Returns once the menu has closed.
    icon_event(WM_RBUTTONUP);
    // Kills the timer in case the callback never reached its own KillTimer.
    KillTimer(nullptr, timer);
    EXPECT_EQ(seen_menu.account_item, test.account_item);
    EXPECT_TRUE(seen_menu.drawn);
  }
}

// The tray alone, with an owner window of the test's own and a recording sound player.
class WindowsTrayBalloon : public ::testing::Test {
 protected:
  WindowsTrayBalloon() {
    settings_.debug_log_level = log_level::errors | log_level::user_interface;
    reset_debug_log();
  }
  // The icon is removed while its owner window still exists.
  ~WindowsTrayBalloon() override {
    tray_.remove_icon();
    DestroyWindow(owner_);
  }

  config& settings_ = config::instance();
  bool sounds_on_ = true;
  std::vector<std::wstring> played_;
  const std::wstring sound_folder_ = file_beside_built_program(L"zev\\assets\\");
  // Built as a member before tray_, which comes later in the declarations.
  HWND owner_ = CreateWindowExW(0, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The third argument reports whether sounds are on; the fourth records the path instead of
  // playing it and reports success.
  windows_system_tray tray_{GetModuleHandleW(nullptr), to_utf8(sound_folder_), [this] { return sounds_on_; },
                            [this](const std::wstring& path) {
                              played_.push_back(path);
                              return true;
                            }};
};

TEST_F(WindowsTrayBalloon, EachAlertPlaysTheSoundItsTextCallsFor) {
  tray_.set_owner(owner_);
  ASSERT_TRUE(tray_.add_icon("Zentlow"));
  const struct {
    const char* text;
    bool sounds_on;
    const wchar_t* sound;  // none: silent
  } cases[] = {
      {"Focus session ended.", true, L"End_Of_Session_Report.wav"},
      {"Focus session started.", true, L"Balance_Alert.wav"},
      {"How was your day? Time to refocus!", true, L"End_Of_Day_Report.wav"},
      {"Zentlow is now unpaused.", true, nullptr},
      {"Focus session ended.", false, nullptr},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    played_.clear();
    reset_debug_log();
    sounds_on_ = test.sounds_on;
    EXPECT_TRUE(tray_.show_balloon(test.text, "Zentlow Alert"));
    EXPECT_TRUE(debug_log_has(std::string("2:[ZTALERT] windows_system_tray::show_balloon() is showing alert: \"") +
                              test.text));
    if (test.sound) {
      // Exactly one sound is played, named by folder plus file name.
      EXPECT_EQ(played_, std::vector<std::wstring>{sound_folder_ + test.sound});
      EXPECT_TRUE(debug_log_has("64:[windows_system_tray::show_balloon] playing " + to_utf8(sound_folder_ + test.sound)));
    } else {
      EXPECT_TRUE(played_.empty());
    }
  }
}

TEST_F(WindowsTrayBalloon, AMissingSoundFileLeavesTheBalloonSilent) {
  // A sound folder that does not exist, with sounds on and the same recording player.
  windows_system_tray without_sounds(GetModuleHandleW(nullptr), temporary_directory() + "no-such-folder/",
                                     [] { return true; }, [this](const std::wstring& path) {
                                       played_.push_back(path);
                                       return true;
                                     });
  without_sounds.set_owner(owner_);
  ASSERT_TRUE(without_sounds.add_icon("Zentlow"));
  EXPECT_TRUE(without_sounds.show_balloon("Focus session ended.", "Zentlow Alert"));
  EXPECT_TRUE(played_.empty());
  EXPECT_TRUE(debug_log_mentions("[windows_system_tray::show_balloon] sound file missing: "));
}

TEST_F(WindowsTrayBalloon, WithoutTheIconThereIsNoBalloon) {
  tray_.set_owner(owner_);
  // add_icon was never called, so neither the balloon nor the tooltip has an icon to attach to.
  EXPECT_FALSE(tray_.show_balloon("Focus session ended.", "Zentlow Alert"));
  EXPECT_TRUE(debug_log_has("2:[windows_system_tray::show_balloon] icon not installed"));
  EXPECT_TRUE(played_.empty());
  EXPECT_FALSE(tray_.set_tooltip("Zentlow"));
  EXPECT_TRUE(debug_log_has("2:[windows_system_tray::set_tooltip] icon not installed"));
}

}  // namespace
}  // namespace zt::testing
