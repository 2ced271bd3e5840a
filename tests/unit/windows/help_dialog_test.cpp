/*
 * Drives the Windows help dialog through windows_ui, with message boxes routed to the console view
 * and URL and folder openings recorded instead of carried out. The fixture fills the shared
 * settings with a known activity, system description, signed-in key and a debug-log mask that
 * carries a bit no box owns. Each test shows the window, advances it with event_handler ticks and
 * presses controls with BM_CLICK. Results are read back from item text, check-box state, the saved
 * settings file, the recorded openings, the clipboard, the debug log and a screen capture.
 */
#include "windows/help_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"
#include "unit/windows/screen_capture.h"
#include "ui/connection_test.h"
#include "ui/web_page_addresses.h"
#include "windows/resource_ids.h"
#include "windows/wide_text.h"
#include "windows/window_text.h"
#include "windows/windows_ui.h"
#include "windows/windows_ui_log.h"

namespace zt::testing {
namespace {

// A bit that no box shows: the window leaves it alone.
constexpr std::uint32_t foreign_bit = 0x800;

// The Windows UI with the user's message boxes and the browser kept inside the test.
class help_test_ui final : public windows_ui {
 public:
  using windows_ui::windows_ui;
  // Uses console_ui's version rather than windows_ui's, so each message lands in
  // ui_.view().messages, where the send-debug-log test counts and reads it.
  void show_message(const std::string& text, const std::string& caption) override {
    console_ui::show_message(text, caption);
  }
  // Each URL is appended instead of being launched; the buttons test compares this list with the
  // single page or folder it expects.
  void ux_open_url(const std::string& url) override { opened.push_back(url); }
  void open_folder(const std::string& path) override { opened.push_back(path); }

  // Every URL and folder path asked for, oldest first; the buttons test clears it after each case.
  std::vector<std::string> opened;
};

class WindowsHelp : public focus_test {
 protected:
  WindowsHelp() {
    // Two real levels plus foreign_bit, so the click tests can check that toggling one box leaves
    // the unowned bit in place.
    settings_.debug_log_level = log_level::errors | log_level::user_interface | foreign_bit;
    settings_.activity = current_activity{"notepad.exe", "10.0", "notes.txt - Notepad", "", ""};
    settings_.system = system_description{"alice", "DESK-7", "", "", "", "Windows 10"};
    // Lets a click write the settings file that saved_mask reads back; the destructor turns it off
    // again before deleting that file.
    settings_.save_enabled = true;
    // The key whose shown form the first test expects to be KEY42.
    sign_in("0123456789abcdef0123456789aKEY42");
    reset_debug_log();
    ui_.on_ui_ready();
  }
  ~WindowsHelp() override {
    settings_.save_enabled = false;
    DeleteFileW(to_wide(settings_file_path()).c_str());
  }

  // An empty key also empties the data key, which gives the send test its signed-out case; any
  // other key gets the fixed data key "data".
  void sign_in(const std::string& account_key) {
    settings_.account_key = account_key;
    settings_.data_key = account_key.empty() ? "" : "data";
  }

  // One tick is one event_handler call; the counts in help_info_refresh and scan_field_refresh are
  // used by the tests as numbers of these calls.
  void tick(int times) {
    for (int i = 0; i < times; ++i) ui_.event_handler();
  }
  // The help text is rebuilt from the fourth tick on.
  void show_filled() {
    ui_.show_help_window();
    tick(help_info_refresh::quiet_calls + 1);
  }

  // Null when the help window does not exist yet or has no control with that ID.
  HWND item(int id) { return GetDlgItem(ui_.help_window(), id); }
  std::string text(int id) { return to_utf8(window_text(item(id))); }
  // A box in the indeterminate state counts as not checked.
  bool checked(int id) { return IsDlgButtonChecked(ui_.help_window(), id) == BST_CHECKED; }
  // As the user's click: the box toggles itself and tells the window.
  void click(int id) { SendMessageW(item(id), BM_CLICK, 0, 0); }

  // at() throws when debug_log_level is missing, so a missing key fails the test instead of
  // reading as zero.
  std::uint32_t saved_mask() {
    return nlohmann::json::parse(read_settings_file()).at("debug_log_level").get<std::uint32_t>();
  }
  std::string read_settings_file() {
    std::string content;
    // An unopenable file leaves the content empty, and parsing that empty text in saved_mask
    // throws.
    if (std::FILE* file = _wfopen(to_wide(settings_file_path()).c_str(), L"rb")) {
      char buffer[4096];
      // Reads 4096-byte chunks until fread returns 0 at end of file or on error, so a file of any
      // size is read whole.
      for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, got);
      std::fclose(file);
    }
    return content;
  }

  // What the fake send reports back; the send test sets it per case to choose between the received
  // and not-received messages.
  bool debug_log_sent = true;
  // Counts the fake send's calls, so a test can tell whether the button reached the service at
  // all.
  int debug_log_sends = 0;
  // The idle time is fixed at 42, the value the first test expects in the idle field; the
  // connection test runs for real against settings_.url.
  ui_services services() {
    ui_services services;
    services.idle_seconds = [] { return std::int64_t{42}; };
    // Captures this, so each call sees debug_log_sent as the current case has set it.
    services.send_debug_log = [this] {
      ++debug_log_sends;
      return debug_log_sent;
    };
    services.connection_test = [this] { return run_connection_test(settings_); };
    return services;
  }
  // Declared after the fields that services() captures, and base members such as settings_ and
  // focus_ are built first, so everything the UI is given exists before it is constructed.
  help_test_ui ui_{settings_, focus_, services(), temporary_directory() + "zentlow-help-test-no-program"};
};

TEST_F(WindowsHelp, TheTickFillsTheSummaryAndTheScanFields) {
  struct account_case {
    const char* key;
    const char* shown;
  };
  // The long key is expected to show as its last five characters, and the ten-character key as
  // "unset".
  const account_case cases[] = {{"0123456789abcdef0123456789aKEY42", "KEY42"}, {"0123456789", "unset"}};
  for (const account_case& test : cases) {
    SCOPED_TRACE(test.key);
    sign_in(test.key);
    show_filled();
    const std::string summary = text(IDC_HELP_TEXT);
    // rfind with start position 0 can only match at the beginning, so this checks that the summary
    // starts with the status line.
    EXPECT_EQ(summary.rfind("Current Status: ", 0), 0u) << summary;
    // Summary lines end in \r\n, the line break a multi-line edit control displays.
    EXPECT_NE(summary.find(" User Information: alice@DESK-7 : " + std::string(test.shown) + "\r\n"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Platform Version: Windows 10\r\n"), std::string::npos) << summary;
  }
  // Checked after the loop, with the second key signed in; none of these fields shows the key.
  const std::vector<std::pair<int, std::string>> fields = {
      {IDC_HELP_DEBUG_LOG_LOCATION, debug_log_path()}, {IDC_SCAN_IDLE_TIME, "42"},
      {IDC_SCAN_OS_USERNAME, "alice"},                {IDC_SCAN_MACHINE_NAME, "DESK-7"},
      {IDC_SCAN_APPLICATION_NAME, "notepad.exe"},     {IDC_SCAN_APPLICATION_VERSION, "10.0"},
      {IDC_SCAN_WINDOW_TITLE, "notes.txt - Notepad"}, {IDC_SCAN_URL_SOURCE, "no browser seen yet"},
  };
  for (const auto& [id, expected] : fields) EXPECT_EQ(text(id), expected) << id;
  // With the fixture's mask, only the errors and user-interface boxes should be checked;
  // foreign_bit turns on no box.
  for (const debug_log_check_box& box : debug_log_check_boxes()) {
    EXPECT_EQ(checked(box.control_id), (settings_.debug_log_level & box.bit) != 0) << box.label;
  }
}

TEST_F(WindowsHelp, ClickingABoxSetsOrClearsItsBitAndSavesTheSetting) {
  struct click_case {
    const char* label;
    int box;
    std::uint32_t before;
    std::uint32_t after;
  };
  // The Errors case starts with errors and user4 set and expects only user4 afterwards, so its
  // click clears a bit; the other two start clear and gain one bit.
  const click_case cases[] = {
      {"Network", IDC_LOG_NETWORK, log_level::errors, log_level::errors | log_level::network},
      {"Errors (Default)", IDC_LOG_ERRORS, log_level::errors | log_level::user4, log_level::user4},
      {"User 1", IDC_LOG_USER_1, 0, 0x1000},
  };
  ui_.show_help_window();
  for (const click_case& test : cases) {
    SCOPED_TRACE(test.label);
    // Set outside the window; the following tick brings the boxes in line, so the click toggles
    // from `before`.
    settings_.debug_log_level = test.before | foreign_bit;
    tick(1);
    click(test.box);
    // Both the live setting and the saved file must still carry foreign_bit.
    EXPECT_EQ(settings_.debug_log_level.load(), test.after | foreign_bit);
    EXPECT_EQ(saved_mask(), test.after | foreign_bit);
  }
}

TEST_F(WindowsHelp, ASettingChangedElsewhereShowsOnTheNextTick) {
  ui_.show_help_window();
  // The first tick shows the fixture's mask: errors set, network clear.
  tick(1);
  EXPECT_FALSE(checked(IDC_LOG_NETWORK));
  // Changes two bits at once outside the window, so the next tick must both check one box and
  // clear another.
  settings_.debug_log_level = (settings_.debug_log_level | log_level::network) & ~log_level::errors;
  tick(1);
  EXPECT_TRUE(checked(IDC_LOG_NETWORK));
  EXPECT_FALSE(checked(IDC_LOG_ERRORS));
}

TEST_F(WindowsHelp, SendDebugLogNeedsASignedInClientAndSaysHowItWent) {
  struct send_case {
    const char* name;
    bool signed_in;
    bool sent;
    const char* message;
  };
  // A null message marks the signed-out case: the button is disabled, and a click must neither
  // call the send nor add a message.
  const send_case cases[] = {
      {"signed out", false, true, nullptr},
      {"received", true, true, help_dialog::debug_log_sent},
      {"not received", true, false, help_dialog::debug_log_not_sent},
  };
  for (const send_case& test : cases) {
    SCOPED_TRACE(test.name);
    sign_in(test.signed_in ? "0123456789abcdef0123456789aKEY42" : "");
    debug_log_sent = test.sent;
    // Shown again in each case, so the enabled state at 192 reflects the key that was just signed
    // in.
    ui_.show_help_window();
    EXPECT_EQ(IsWindowEnabled(item(IDC_HELP_SEND_DEBUG_LOG)) != FALSE, test.signed_in);
    const auto messages_before = ui_.view().messages.size();
    const int sends_before = debug_log_sends;
    click(IDC_HELP_SEND_DEBUG_LOG);
    if (test.message) {
      EXPECT_EQ(debug_log_sends, sends_before + 1);
      ASSERT_EQ(ui_.view().messages.size(), messages_before + 1);
      EXPECT_EQ(ui_.view().messages.back(), std::string(": ") + test.message);
    } else {
      EXPECT_EQ(debug_log_sends, sends_before);
      EXPECT_EQ(ui_.view().messages.size(), messages_before);
    }
  }
}

TEST_F(WindowsHelp, CopyToClipboardPutsTheSummaryThereAsText) {
  show_filled();
  const std::string summary = text(IDC_HELP_TEXT);
  ASSERT_NE(summary, "");
  click(IDC_HELP_COPY_TO_CLIPBOARD);
  // A null owner ties the clipboard to this task rather than a window; the call fails if another
  // program holds the clipboard open.
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_TEXT);
  std::string copied;
  SIZE_T size = 0;
  if (data) {
    size = GlobalSize(data);
    // Reads the locked memory as a C string, so only the text up to the first null is compared.
    copied = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  EXPECT_EQ(copied, summary);
  // GlobalSize may be larger than the amount asked for, so only a lower bound is checked: the text
  // plus its terminating null.
  EXPECT_GE(size, summary.size() + 1);
}

TEST_F(WindowsHelp, TheConnectionTestSaysWhyTheServiceIsOutOfReach) {
  // Nothing normally listens on port 1 of the loopback address, so the connection is refused.
  settings_.url = "127.0.0.1:1";
  ui_.show_help_window();
  // Ticks as many times as the refresh counts for a connection test before the SSL status field is
  // read.
  tick(scan_field_refresh::connection_test_period);
  // CURLE 7 is libcurl's could-not-connect code; only the start of the field is fixed.
  EXPECT_EQ(text(IDC_SCAN_SSL_STATUS).rfind("CURLE 7: ", 0), 0u) << text(IDC_SCAN_SSL_STATUS);
}

TEST_F(WindowsHelp, TheButtonsOpenPagesAndFolders) {
  struct button_case {
    const char* name;
    int button;
    bool support_page;  // else the data folder
    bool still_shown;
  };
  const button_case cases[] = {
      {"Contact Support", IDC_HELP_CONTACT_SUPPORT, true, true},
      {"Open Config Directory", IDC_HELP_OPEN_CONFIG_DIRECTORY, false, false},
  };
  for (const button_case& test : cases) {
    SCOPED_TRACE(test.name);
    show_filled();
    // The support page address is built from the summary text, so it is read after the fill; the
    // folder button expects the configuration directory.
    const std::string expected =
        test.support_page ? support_page_url(settings_.url.get(), text(IDC_HELP_TEXT)) : configuration_directory();
    click(test.button);
    EXPECT_EQ(ui_.opened, std::vector<std::string>{expected});
    // Contact Support leaves the window on screen, while opening the folder hides it.
    EXPECT_EQ(ui_.is_help_window_visible(), test.still_shown);
    ui_.opened.clear();
  }
}

TEST_F(WindowsHelp, ClosingHidesTheWindowAndItsEndLeavesTheProgramRunning) {
  ui_.show_help_window();
  // Kept so the test can check that the second show reuses this same window instead of creating a
  // new one.
  const HWND first = ui_.help_window();
  EXPECT_TRUE(debug_log_has("64:[windows_ui]Help... Clicked, opening Help Info."));
  EXPECT_TRUE(debug_log_has("64:[windows_ui:create_dialog_help] HelpWindow created.  _hwnd_help = " +
                            handle_text(first)));
  // Close only hides the window: the next show finds the same handle and logs that it already
  // exists.
  click(IDC_HELP_CLOSE);
  EXPECT_FALSE(ui_.is_help_window_visible());
  ui_.show_help_window();
  EXPECT_EQ(ui_.help_window(), first);
  EXPECT_TRUE(ui_.is_help_window_visible());
  EXPECT_TRUE(debug_log_has("64:[windows_ui:create_dialog_help] HelpWindow already exists: " + handle_text(first)));

  // Ends the window from outside the UI, which must leave the UI able to show a help window again.
  DestroyWindow(first);
  EXPECT_TRUE(debug_log_has("64:[windows_ui:help]WM_DESTROY"));
  EXPECT_FALSE(ui_.is_help_window_visible());
  MSG message;
  // No WM_QUIT may be posted: the end of the help window must not end the program's message loop.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  ui_.show_help_window();
  EXPECT_TRUE(ui_.is_help_window_visible());
  // The window shown after the destroy reflects the setting again; errors is still set from the
  // fixture.
  EXPECT_TRUE(checked(IDC_LOG_ERRORS));
}

// Its controls reach the screen, each drawn with its text or frame, not a blank window. The
// window is larger than the test's desktop: what of it the screen shows is looked at with its
// top left and then its bottom right corner in view.
TEST_F(WindowsHelp, TheWindowIsDrawnOnTheScreen) {
  // Every field looked at shows text: with the themed controls an empty field is only its fill
  // and a one-colour frame. The connection test's answer fills the last one.
  settings_.url = "127.0.0.1:1";
  // Filled first, so the summary and scan fields have text to draw.
  show_filled();
  tick(scan_field_refresh::connection_test_period);
  const HWND window = ui_.help_window();
  const int controls[] = {IDC_HELP_SUPPORT_LABEL, IDC_HELP_CONTACT_SUPPORT, IDC_HELP_TEXT, IDC_HELP_SEND_DEBUG_LOG,
                          IDC_LOG_ERRORS, IDC_LOG_CTOR_DTOR, IDC_SCAN_IDLE_TIME, IDC_SCAN_SSL_STATUS, IDC_HELP_CLOSE};
  // The screen rectangle is taken from the primary display's size, with its origin at 0,0.
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT frame{};
  GetWindowRect(window, &frame);
  // The second position shifts the window up and left by however far it overhangs the screen, or
  // keeps 0 when it fits: a 700x500 window on a 640x480 screen goes to (-60, -20), which puts its
  // bottom right corner at the screen's bottom right.
  const POINT corners[] = {{0, 0},
                           {std::min(0L, screen.right - (frame.right - frame.left)),
                            std::min(0L, screen.bottom - (frame.bottom - frame.top))}};
  std::set<int> drawn;
  for (const POINT& corner : corners) {
    SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Ten seconds per position, so a control that never draws ends the wait and fails the final
    // comparison instead of hanging the run.
    const ULONGLONG give_up = GetTickCount64() + 10000;
    for (bool all_in_view_drawn = false; !all_in_view_drawn && GetTickCount64() < give_up;) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      const screen_capture capture(window);
      all_in_view_drawn = true;
      for (const int id : controls) {
        RECT area{};
        RECT in_view{};
        GetWindowRect(item(id), &area);
        // A control wholly off screen at this position is neither counted nor waited for; the
        // other position has to show it.
        if (!IntersectRect(&in_view, &area, &screen)) continue;
        // Fewer than three colours is taken as an empty fill with a plain frame, as the comment
        // above describes.
        if (capture.colours(in_view).size() >= 3) {
          drawn.insert(id);
        } else {
          all_in_view_drawn = false;
        }
      }
      // Gives the window time to paint before the next capture.
      if (!all_in_view_drawn) Sleep(20);
    }
    // For a look by eye: ZENTLOW_SCREENSHOT names a Windows path for a bitmap file (the test
    // desktop is 640x480 unless ZENTLOW_TEST_SCREEN_SIZE makes it larger).
    if (const char* path = std::getenv("ZENTLOW_SCREENSHOT"); path && corner.x == 0 && corner.y == 0) {
      screen_capture(window).save_bitmap(path);
    }
  }
  // Every listed control must have been seen drawn at one of the two positions.
  EXPECT_EQ(drawn, std::set<int>(std::begin(controls), std::end(controls)));
}

}  // namespace
}  // namespace zt::testing
