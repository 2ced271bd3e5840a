/*
 * Tests windows_ui's Assistant window, both on its setup-panel path and on its browser-control
 * path. The WindowsUi fixture gives each test its own temporary program folder. Tests put files in
 * it (an installer that is not a program, a test loader DLL, a test bootstrapper) to pick which
 * panel state the window reaches. They then read and click the panel's child controls by ID
 * through on_screen_ and check texts, visibility, panel_state and the debug log. A test that needs
 * a loader present when the UI is built makes its own windows_ui, points on_screen_ at it, and
 * points it back to ui_ before that UI is destroyed. Further tests cover sizing in page pixels,
 * the message loop's tick and the panel's pixels on screen.
 */
#include "windows/windows_ui.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"
#include "unit/windows/message_pump.h"
#include "unit/windows/recording_webview2.h"
#include "unit/windows/screen_capture.h"
#include "windows/resource_ids.h"
#include "windows/webview2_installer_run.h"
#include "windows/wide_text.h"
#include "windows/window_text.h"

namespace zt::testing {
namespace {

// The Assistant window over a program folder of the test's own, which has no WebView2 loader:
// what a machine without the WebView2 runtime shows.
class WindowsUi : public focus_test {
 protected:
  WindowsUi() {
    // Only these log categories are written, and they cover every line the tests look for.
    settings_.debug_log_level = log_level::errors | log_level::user_interface;
    reset_debug_log();
    CreateDirectoryW(to_wide(program_folder_).c_str(), nullptr);
  }
  ~WindowsUi() override {
    // Removes a shipped installer if there is one, because RemoveDirectoryW below removes only an
    // empty folder.
    DeleteFileW(to_wide(webview2_installer_path(program_folder_)).c_str());
    RemoveDirectoryW(to_wide(program_folder_).c_str());
  }

  void sign_in() {
    // The panel treats having both keys as signed in, which changes its tracking texts and hides
    // the sign-in link.
    settings_.account_key = "account";
    settings_.data_key = "data";
  }

  // An installer that is not a program: it cannot start.
  void ship_broken_installer() {
    // Written in binary mode; the content is not a program, so starting it fails.
    std::FILE* file = _wfopen(to_wide(webview2_installer_path(program_folder_)).c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a program", file);
    std::fclose(file);
  }

  // A test program of ours in the program folder under the name the client looks for.
  void ship(const std::string& built_file, const std::string& name) {
    // FALSE lets the copy overwrite a file that is already there.
    ASSERT_TRUE(CopyFileW(to_wide(program_directory() + "/" + built_file).c_str(),
                          to_wide(program_folder_ + "/" + name).c_str(), FALSE));
  }
  // The first line of a file in the program folder; empty when there is none.
  std::string first_line_of(const std::string& name) {
    std::string line;
    if (std::FILE* file = _wfopen(to_wide(program_folder_ + "/" + name).c_str(), L"rb")) {
      char buffer[512] = {};
      // fgets reads at most 511 characters and stops after a line feed, which stays in the line.
      if (std::fgets(buffer, sizeof buffer, file)) line = buffer;
      std::fclose(file);
    }
    return line;
  }
  void remove(const std::string& name) { DeleteFileW(to_wide(program_folder_ + "/" + name).c_str()); }

  // Reads through on_screen_, so every helper follows whichever UI is current.
  HWND item(int id) { return GetDlgItem(on_screen_->assistant_window(), id); }
  std::string text(int id) { return to_utf8(window_text(item(id))); }
  bool shown(int id) { return IsWindowVisible(item(id)) != FALSE; }
  void click(int id) {
    // Sends BN_CLICKED with the control's handle, the way the button itself reports a click.
    SendMessageW(on_screen_->assistant_window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(item(id)));
  }

  const std::string program_folder_ =
      temporary_directory() + "zentlow-ui-test-" + std::to_string(GetCurrentProcessId());
  windows_ui ui_{settings_, focus_, ui_services{}, program_folder_};
  // The UI whose window the helpers above read and click: a test whose client needs a loader
  // beside it from the start makes a UI of its own.
  const windows_ui* on_screen_ = &ui_;
};

TEST_F(WindowsUi, WithoutTheLoaderThePanelOffersWhatTheProgramFolderHas) {
  struct panel_case {
    const char* name;
    bool installer_shipped;
    setup_panel_state state;
    const char* detail;
    bool manual_link;
    const char* primary;
  };
  const panel_case cases[] = {
      {"no installer", false, setup_panel_state::no_installer,
       "The WebView2 installer isn't included with this copy of Zentlow. Install it from Microsoft, then open the "
       "Assistant again.",
       true, ""},
      {"installer shipped", true, setup_panel_state::installer_available,
       "Installing takes a few minutes and downloads about 150 MB from Microsoft. No administrator password is "
       "needed.",
       false, "Install now"},
  };
  for (const panel_case& test : cases) {
    SCOPED_TRACE(test.name);
    // The first case runs before anything is shipped. The installer then stays in the folder for
    // the rest of the test, and the fixture's destructor removes it.
    if (test.installer_shipped) ship_broken_installer();
    ui_.show_assistant_window();
    ASSERT_NE(ui_.assistant_window(), nullptr);
    EXPECT_EQ(ui_.panel_state(), test.state);
    EXPECT_TRUE(ui_.is_assistant_window_visible());
    EXPECT_EQ(text(IDC_PANEL_TITLE), "Finish setting up the Zentlow Assistant");
    EXPECT_EQ(text(IDC_PANEL_BODY).rfind("The Assistant window runs on Microsoft Edge WebView2", 0), 0u);
    EXPECT_EQ(text(IDC_PANEL_DETAIL), test.detail);
    EXPECT_EQ(shown(IDC_PANEL_DOWNLOAD_LINK), test.manual_link);
    // A case with an empty primary text expects the button to be hidden.
    EXPECT_EQ(shown(IDC_PANEL_PRIMARY_BUTTON), *test.primary != '\0');
    if (*test.primary) {
      EXPECT_EQ(text(IDC_PANEL_PRIMARY_BUTTON), test.primary);
    }
    EXPECT_EQ(text(IDC_PANEL_DISMISS_BUTTON), "Not now");
    EXPECT_TRUE(shown(IDC_PANEL_SIGN_IN_LINK));
    EXPECT_EQ(text(IDC_PANEL_SIGN_IN_LINK), "Sign in to Zentlow");
    EXPECT_FALSE(shown(IDC_PANEL_PROGRESS));
  }
  EXPECT_TRUE(debug_log_has("2:[windows_ui]WEBVIEW2: runtime not available (hr 0x8007007E)"));
}

TEST_F(WindowsUi, TheLogSaysWhyThereIsNoRuntime) {
  struct runtime_case {
    const char* name;
    bool loader_shipped;
    const char* log_line;
  };
  const runtime_case cases[] = {
      {"no loader beside the program", false, "2:[windows_ui]WEBVIEW2: runtime not available (hr 0x8007007E)"},
      {"a loader that finds no runtime", true, "2:[windows_ui]WEBVIEW2: runtime not available (hr 0x80070002)"},
  };
  // Copied in only for the second case, and deleted at the end; the EXPECT there also checks that
  // it was still present.
  const std::string loader = program_folder_ + "/WebView2Loader.dll";
  for (const runtime_case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.loader_shipped) {
      ASSERT_TRUE(CopyFileW(to_wide(program_directory() + "/zentlow-test-webview2-loader.dll").c_str(),
                            to_wide(loader).c_str(), FALSE));
    }
    reset_debug_log();
    {
      windows_ui without_runtime(settings_, focus_, ui_services{}, program_folder_);
      without_runtime.show_assistant_window();
      EXPECT_EQ(without_runtime.panel_state(), setup_panel_state::no_installer);
      EXPECT_TRUE(without_runtime.is_assistant_window_visible());
    }
    EXPECT_TRUE(debug_log_has(test.log_line));
  }
  EXPECT_TRUE(DeleteFileW(to_wide(loader).c_str()));
}

// With a runtime the window hosts the page: our loader records what the window asks of the control.
TEST_F(WindowsUi, WithARuntimeThePageLoadsInTheBrowserControl) {
  // Set up before the UI is built, so the window finds it from the start.
  const recording_webview2 webview2(program_folder_);
  // The quote tests escaping: the document script must carry it as key\"1.
  settings_.data_key = "key\"1";
  {
    windows_ui hosting(settings_, focus_, ui_services{}, program_folder_);
    hosting.InitInstance();
    EXPECT_EQ(hosting.panel_state(), setup_panel_state::page_shown);
    EXPECT_TRUE(debug_log_has("64:[windows_ui]WEBVIEW2: runtime available, version 120.0.2210.91"));
    EXPECT_TRUE(debug_log_has("2:[windows_ui]ASSISTANT: NavigationCompleted"));

    webview2.post(L"{\"event\":\"assistant_ready\"}");
    EXPECT_TRUE(hosting.page_ready());
    hosting.show_assistant_window();
    EXPECT_TRUE(hosting.is_assistant_window_visible());
    hosting.send_javascript_to_assistant_webview("ZEV.client.dataStatus(\"ok\");");
  }
  const std::vector<std::string> expected = {
      "environment " + configuration_directory(),
      "controller",
      "background 253,253,253",
      "setting scripts on",
      "setting script dialogs on",
      "setting web messages on",
      "document script script-1 (function(){if(window.__ztResizeAckInsta",
      "document script script-2 (function(){var hostKey=\"key\\\"1\";var sto",
      "navigate file:///" + assistant_page_path(),
      "hidden",
      "visible",
      "execute location.reload();",
      "execute ZEV.client.ping()",
      "execute ZEV.client.dataStatus(\"ok\");",
      "close",
  };
  std::vector<std::string> seen;
  for (const std::string& line : webview2.records()) {
    // Sizes and focus follow the window; the order of the rest is the host's protocol.
    if (line.rfind("bounds ", 0) != 0 && line.rfind("scale ", 0) != 0 && line != "focus") seen.push_back(line);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(WindowsUi, AnInstallerThatCannotStartEndsInTheFailedState) {
  ship_broken_installer();
  ui_.show_assistant_window();
  ASSERT_EQ(ui_.panel_state(), setup_panel_state::installer_available);

  click(IDC_PANEL_PRIMARY_BUTTON);
  // The panel says so at once; the run reports back through the window's messages.
  EXPECT_EQ(text(IDC_PANEL_TITLE), "Installing Microsoft Edge WebView2...");
  EXPECT_TRUE(shown(IDC_PANEL_PROGRESS));
  EXPECT_FALSE(shown(IDC_PANEL_PRIMARY_BUTTON));
  EXPECT_EQ(text(IDC_PANEL_DISMISS_BUTTON), "Close");

  // Waits up to ten seconds for the failed run to report back and move the panel to
  // install_failed.
  ASSERT_TRUE(pump(10000, [this] { return ui_.panel_state() == setup_panel_state::install_failed; }));
  EXPECT_EQ(text(IDC_PANEL_TITLE), "The WebView2 download didn't finish");
  const std::string detail = text(IDC_PANEL_DETAIL);
  EXPECT_EQ(detail.rfind("The installer couldn't be started (Windows error ", 0), 0u) << detail;
  // The signed-out tracking sentence must end the detail text.
  const std::string tracking = " Zentlow isn't tracking until you sign in; you can do that from your browser now.";
  // Guards the substr below against a detail that is shorter than the sentence.
  ASSERT_GT(detail.size(), tracking.size());
  EXPECT_EQ(detail.substr(detail.size() - tracking.size()), tracking);
  EXPECT_EQ(text(IDC_PANEL_PRIMARY_BUTTON), "Try again");
  EXPECT_TRUE(shown(IDC_PANEL_DOWNLOAD_LINK));
  EXPECT_TRUE(debug_log_mentions("[windows_ui]WEBVIEW2: bootstrapper could not be started, error "));
}

TEST_F(WindowsUi, AnInstallerExitCodeIsReportedWithTheTrackingSentence) {
  sign_in();
  ui_.show_assistant_window();
  // Posts the install-finished message by hand, with the code the panel must report.
  PostMessageW(ui_.assistant_window(), webview2_installer_finished, 1, 0x80070005);
  ASSERT_TRUE(pump(5000, [this] { return ui_.panel_state() == setup_panel_state::install_failed; }));
  EXPECT_EQ(text(IDC_PANEL_DETAIL), "Installer code 0x80070005. Zentlow is still tracking your time as usual.");
  // Signed in, so the sign-in link is hidden and the tracking sentence says tracking goes on.
  EXPECT_FALSE(shown(IDC_PANEL_SIGN_IN_LINK));
  EXPECT_TRUE(debug_log_has("2:[windows_ui]WEBVIEW2: bootstrapper failed with code 0x80070005"));
}

// Our bootstrapper stands in for the real one and exits 0; the loader beside the client finds a
// runtime only when the test "installs" one while the bootstrapper runs.
TEST_F(WindowsUi, AfterTheBootstrapperTheRuntimeIsLookedForAgain) {
  struct run_case {
    const char* name;
    bool runtime_installed;
  };
  const run_case cases[] = {{"the runtime is there afterwards", true}, {"still no runtime", false}};
  // Copied under the file name the client runs for the install.
  ship("zentlow-test-webview2-bootstrapper.exe", "MicrosoftEdgeWebview2Setup.exe");
  ship("zentlow-test-webview2-loader.dll", "WebView2Loader.dll");
  for (const run_case& test : cases) {
    SCOPED_TRACE(test.name);
    reset_debug_log();
    {
      windows_ui installing(settings_, focus_, ui_services{}, program_folder_);
      // The helpers now read and click this UI's window.
      on_screen_ = &installing;
      installing.show_assistant_window();
      ASSERT_EQ(installing.panel_state(), setup_panel_state::installer_available);
      click(IDC_PANEL_PRIMARY_BUTTON);
      ASSERT_EQ(installing.panel_state(), setup_panel_state::installing);
      // The run reports back through the window's messages, which only the pump below handles.
      std::unique_ptr<recording_webview2> runtime;
      // Made after the click, while the bootstrapper runs, so the first lookup saw no runtime and
      // only the lookup after the run can find it.
      if (test.runtime_installed) runtime = std::make_unique<recording_webview2>(program_folder_);
      ASSERT_TRUE(pump(20000, [&] { return installing.panel_state() != setup_panel_state::installing; }));
      // The bootstrapper writes its arguments as the first line of bootstrapper.log.
      EXPECT_EQ(first_line_of("bootstrapper.log"), "/silent /install");
      EXPECT_TRUE(debug_log_has("64:[windows_ui]WEBVIEW2: bootstrapper exit code 0"));
      if (test.runtime_installed) {
        EXPECT_EQ(installing.panel_state(), setup_panel_state::page_shown);
        EXPECT_TRUE(
            debug_log_has("64:[windows_ui]WEBVIEW2: runtime installed (120.0.2210.91); opening the assistant"));
        EXPECT_TRUE(runtime->recorded("navigate file:///" + assistant_page_path()));
        EXPECT_FALSE(shown(IDC_PANEL_TITLE));
      } else {
        EXPECT_EQ(installing.panel_state(), setup_panel_state::install_failed);
        EXPECT_EQ(text(IDC_PANEL_TITLE), "The WebView2 download didn't finish");
        // An exit code of 0 without a runtime afterwards still fails, and the panel reports it as
        // code 0x00000000.
        EXPECT_EQ(text(IDC_PANEL_DETAIL),
                  "Installer code 0x00000000. Zentlow isn't tracking until you sign in; you can do that from your "
                  "browser now.");
        EXPECT_EQ(text(IDC_PANEL_PRIMARY_BUTTON), "Try again");
      }
      on_screen_ = &ui_;
    }
    // Removed so the next case reads a fresh log.
    remove("bootstrapper.log");
  }
  remove("WebView2Loader.dll");
}

// A runtime that is there but does not start: the panel says so, with the error, and says
// whether tracking goes on by the sign-in; trying again while the fault lasts ends there again.
TEST_F(WindowsUi, ARuntimeThatDoesNotStartShowsTheErrorAndATryAgain) {
  struct sign_in_case {
    const char* name;
    bool signed_in;
    const char* tracking_note;
  };
  const sign_in_case cases[] = {
      // Signed out first: the sign-in stays for the rest of the test.
      {"signed out", false, "Sign in from your browser meanwhile so tracking can start."},
      {"signed in", true, "Tracking is unaffected."},
  };
  auto runtime = std::make_unique<recording_webview2>(program_folder_);
  // Set for the whole loop and cleared after it, so every window built in the loop meets a runtime
  // that does not start.
  SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_FAILURE", L"environment");
  for (const sign_in_case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.signed_in) sign_in();
    windows_ui failing(settings_, focus_, ui_services{}, program_folder_);
    on_screen_ = &failing;
    failing.show_assistant_window();
    // The first pass checks the panel after show; the second checks it after Try again was clicked
    // at the end of the first pass. The click that ends the second pass is not checked.
    for (const char* attempt : {"first start", "try again"}) {
      SCOPED_TRACE(attempt);
      EXPECT_EQ(failing.panel_state(), setup_panel_state::start_failed);
      EXPECT_EQ(text(IDC_PANEL_TITLE), "The Assistant couldn't start");
      EXPECT_EQ(text(IDC_PANEL_BODY),
                std::string("Microsoft Edge WebView2 is installed, but Zentlow couldn't start it. This is usually "
                            "temporary: try again, or quit and reopen Zentlow. ") +
                    test.tracking_note);
      EXPECT_EQ(text(IDC_PANEL_DETAIL), "Error 0x80070005.");
      EXPECT_EQ(text(IDC_PANEL_PRIMARY_BUTTON), "Try again");
      EXPECT_EQ(text(IDC_PANEL_DISMISS_BUTTON), "Not now");
      EXPECT_FALSE(shown(IDC_PANEL_DOWNLOAD_LINK));
      EXPECT_FALSE(shown(IDC_PANEL_PROGRESS));
      // The sign-in link appears only while signed out.
      EXPECT_EQ(shown(IDC_PANEL_SIGN_IN_LINK), !test.signed_in);
      click(IDC_PANEL_PRIMARY_BUTTON);
    }
    on_screen_ = &ui_;
  }
  // Cleared so no later test meets the failure.
  SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_FAILURE", nullptr);
  runtime.reset();
  remove("WebView2Loader.dll");
}

TEST_F(WindowsUi, TheRuntimePromptIsNotRepeatedUnaskedWithinADay) {
  ui_.InitInstance();
  ASSERT_EQ(ui_.panel_state(), setup_panel_state::no_installer);
  ASSERT_TRUE(ui_.is_assistant_window_visible());

  // A new window starts the browser control again by itself: no prompt this time...
  DestroyWindow(ui_.assistant_window());
  reset_debug_log();
  // 23 hours is still within a day of the first prompt, so the prompt is not repeated.
  clock_.advance(seconds(23 * 3600));
  ui_.show_assistant_window();
  EXPECT_TRUE(debug_log_has("64:[windows_ui]WEBVIEW2: runtime missing; prompt already shown in the last day of this "
                            "session, not repeating"));
  // ...but asking for the window always shows it.
  EXPECT_TRUE(ui_.is_assistant_window_visible());
  EXPECT_EQ(ui_.panel_state(), setup_panel_state::no_installer);
}

TEST_F(WindowsUi, NotNowHidesTheWindowWithoutDestroyingIt) {
  ui_.show_assistant_window();
  click(IDC_PANEL_DISMISS_BUTTON);
  EXPECT_FALSE(ui_.is_assistant_window_visible());
  EXPECT_TRUE(IsWindow(ui_.assistant_window()));
  EXPECT_TRUE(debug_log_has("64:[windows_ui]ASSISTANT: panel dismissed"));
}

TEST_F(WindowsUi, ThePageSetsTheWindowsClientSizeInPagePixels) {
  ui_.show_assistant_window();
  HWND window = ui_.assistant_window();
  // For a window at 144 dpi, the 350 page pixels below become MulDiv(350, 144, 96) = 525 client
  // pixels.
  const UINT dpi = GetDpiForWindow(window);
  ui_.set_assistant_width(350);
  ui_.set_assistant_height(260);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, MulDiv(350, dpi, 96));
  EXPECT_EQ(client.bottom, MulDiv(260, dpi, 96));

  // The work area bounds the window: it stays on the screen, below its margin.
  ui_.set_assistant_height(100000);
  RECT frame{};
  GetWindowRect(window, &frame);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(frame.top, work.top);
  EXPECT_LE(frame.bottom, work.bottom);
  // The frame fills the work area's height minus a margin of 20 page pixels, which is 20 pixels at
  // 96 dpi and 30 at 144 dpi.
  EXPECT_EQ(frame.bottom - frame.top, work.bottom - work.top - MulDiv(20, dpi, 96));
}

TEST_F(WindowsUi, TheTickRunsWhileThePanelStandsInForThePage) {
  ui_.InitInstance();
  EXPECT_TRUE(debug_log_has("64:[windows_ui]ASSISTANT: marking the UI initialized without the page (WebView2 runtime "
                            "unavailable)"));
  ui_.queue_alert_message("Time for a break.");
  // Ends the loop from inside it after several ticks.
  static windows_ui* running = nullptr;
  running = &ui_;
  // The thread timer fires once, 1.5 seconds into run_message_loop, and ends the loop from inside
  // it.
  SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    running->quit();
  });
  EXPECT_EQ(ui_.run_message_loop(), 0);
  // The alert queued before the loop reached the view, exactly once.
  ASSERT_EQ(ui_.view().alerts.size(), 1u);
  EXPECT_EQ(ui_.view().alerts.front(), "Time for a break.");
  EXPECT_FALSE(debug_log_mentions("UI has not been initialized"));
}

// The panel's background, its footer, its title and its body text reach the screen.
TEST_F(WindowsUi, ThePanelIsDrawnOnTheScreen) {
  ui_.show_assistant_window();
  const auto area_of = [](HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return area;
  };
  // The colours the panel is expected to paint for its background, footer, title and body.
  const COLORREF background = RGB(253, 253, 253);
  const COLORREF footer = RGB(240, 240, 240);
  const COLORREF title = RGB(0, 51, 153);
  const COLORREF body = RGB(26, 26, 26);
  std::set<COLORREF> colours;
  std::set<COLORREF> title_colours;
  std::set<COLORREF> body_colours;
  // Captures again on each pass until all four colours are on screen, or gives up after ten
  // seconds.
  const bool drawn = pump(10000, [&] {
    const screen_capture capture(ui_.assistant_window());
    colours = capture.colours(area_of(ui_.assistant_window()));
    title_colours = capture.colours(area_of(item(IDC_PANEL_TITLE)));
    body_colours = capture.colours(area_of(item(IDC_PANEL_BODY)));
    if (!colours.count(background) || !colours.count(footer) || !title_colours.count(title) ||
        !body_colours.count(body)) {
      return false;
    }
    // For a look by eye: ZENTLOW_SCREENSHOT names a Windows path for a bitmap file.
    if (const char* path = std::getenv("ZENTLOW_SCREENSHOT")) capture.save_bitmap(path);
    return true;
  });
  EXPECT_TRUE(drawn) << colours.size() << " colours, " << title_colours.size() << " in the title, "
                     << body_colours.size() << " in the body";
  // More than eight distinct colours means text was drawn with smoothing, not just flat areas.
  EXPECT_GT(colours.size(), 8u);
}

}  // namespace
}  // namespace zt::testing
