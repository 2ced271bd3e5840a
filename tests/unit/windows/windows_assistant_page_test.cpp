// The Assistant window hosting its page, with the recording WebView2 loader in place of the
// runtime: what the host registers and runs in the page, how it sizes the window for the page,
// and how it survives a page, a loader or a window that misbehaves.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"
#include "unit/windows/message_pump.h"
#include "unit/windows/recording_webview2.h"
#include "windows/resource_ids.h"
#include "windows/wide_text.h"
#include "windows/window_text.h"
#include "windows/windows_ui.h"

namespace zt::testing {
namespace {

// What the window's page-cache service answers, shared with the threads that call it.
struct page_cache_stub {
  std::atomic<bool> refresh_succeeds{true};
  std::atomic<int> refreshes{0};
};

std::string made_folder(const std::string& path) {
  CreateDirectoryW(to_wide(path).c_str(), nullptr);
  return path;
}

class WindowsAssistantPage : public focus_test {
 protected:
  WindowsAssistantPage() {
    settings_.debug_log_level = log_level::errors | log_level::user_interface | log_level::network;
    reset_debug_log();
  }

  ui_services services() const {
    ui_services services;
    services.refresh_page_cache = [cache = cache_] {
      ++cache->refreshes;
      return cache->refresh_succeeds.load();
    };
    return services;
  }

  void sign_in() {
    settings_.account_key = "account";
    settings_.data_key = "data";
  }

  // The window shown with the page loaded and ready, as after a start with a runtime.
  void show_ready_page() {
    ui_.InitInstance();
    webview2_.post(L"{\"event\":\"assistant_ready\"}");
    ui_.show_assistant_window();
    ASSERT_TRUE(ui_.is_assistant_window_visible());
  }

  // Runs UI ticks until the page has run `script`; each tick runs at most one queued script.
  bool page_ran(const std::string& script) {
    for (int tick = 0; tick < 12; ++tick) {
      if (webview2_.recorded("execute " + script)) return true;
      ui_.event_handler();
    }
    return webview2_.recorded("execute " + script);
  }

  SIZE client_size() {
    RECT client{};
    GetClientRect(ui_.assistant_window(), &client);
    return {client.right, client.bottom};
  }

  const std::string program_folder_ =
      made_folder(temporary_directory() + "zentlow-page-test-" + std::to_string(GetCurrentProcessId()));
  const recording_webview2 webview2_{program_folder_};
  const std::shared_ptr<page_cache_stub> cache_ = std::make_shared<page_cache_stub>();
  windows_ui ui_{settings_, focus_, services(), program_folder_};
};

std::size_t position_of(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(std::find_if(lines.begin(), lines.end(),
                                               [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }) -
                                  lines.begin());
}

TEST_F(WindowsAssistantPage, TheHostKeyIsInPlaceBeforeAnyDocumentLoads) {
  settings_.data_key = "first";
  // The page is not navigated to while the key's registration is outstanding, not even when
  // it is asked for...
  webview2_.hold_document_scripts(true);
  ui_.InitInstance();
  ui_.reload_assistant_window();
  std::vector<std::string> lines = webview2_.records();
  EXPECT_LT(position_of(lines, "document script script-2 (function(){var hostKey=\"first\""), lines.size());
  EXPECT_EQ(position_of(lines, "navigate file:///"), lines.size());
  EXPECT_FALSE(debug_log_mentions("NavigationCompleted"));
  // ...but once as soon as it is done.
  webview2_.hold_document_scripts(false);
  lines = webview2_.records();
  const std::size_t navigation = position_of(lines, "navigate file:///");
  ASSERT_LT(navigation, lines.size());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("navigate file:///", 0) == 0; }),
            1);
  EXPECT_LT(position_of(lines, "document scripts registered"), navigation);
  EXPECT_TRUE(debug_log_has("64:[windows_ui]ASSISTANT: key injection script registered"));

  // A new key replaces the old script before the next document.
  webview2_.clear_records();
  settings_.data_key = "second";
  ui_.inject_host_key_script();
  ui_.reload_assistant_window();
  lines = webview2_.records();
  const std::size_t removed = position_of(lines, "remove document script script-2");
  const std::size_t replaced = position_of(lines, "document script script-3 (function(){var hostKey=\"second\"");
  ASSERT_LT(replaced, lines.size());
  EXPECT_LT(removed, replaced);
  EXPECT_LT(replaced, position_of(lines, "navigate file:///"));
}

// A taller page grows the browser control first; the window follows once the page has laid
// itself out for the new size, or after the fallback when the page stays silent.
TEST_F(WindowsAssistantPage, AGrownWindowWaitsForThePageToAcknowledgeItsSize) {
  enum class committed { at_once, on_acknowledgement, by_fallback };
  struct resize_case {
    const char* name;
    int page_height;
    std::optional<int> acknowledged_height_offset;
    committed when;
  };
  const resize_case cases[] = {
      {"shrinking", 150, std::nullopt, committed::at_once},
      {"acknowledged", 220, 0, committed::on_acknowledgement},
      {"acknowledged within rounding", 250, 4, committed::on_acknowledgement},
      {"acknowledged for another size", 280, 12, committed::by_fallback},
      {"never acknowledged", 310, std::nullopt, committed::by_fallback},
  };
  show_ready_page();
  const UINT dpi = GetDpiForWindow(ui_.assistant_window());
  for (const resize_case& test : cases) {
    SCOPED_TRACE(test.name);
    const SIZE before = client_size();
    const SIZE wanted{before.cx, MulDiv(test.page_height, static_cast<int>(dpi), 96)};
    const auto has_wanted_size = [&] { return client_size().cy == wanted.cy; };
    webview2_.clear_records();
    reset_debug_log();
    ui_.set_assistant_height(test.page_height);
    if (test.when == committed::at_once) {
      EXPECT_TRUE(has_wanted_size());
      continue;
    }
    EXPECT_TRUE(webview2_.recorded("bounds " + std::to_string(wanted.cx) + "x" + std::to_string(wanted.cy)));
    EXPECT_EQ(client_size().cy, before.cy);
    if (test.acknowledged_height_offset) {
      webview2_.post(L"{\"event\":\"resize_frame_ready\",\"width\":" + std::to_wstring(wanted.cx) + L",\"height\":" +
                     std::to_wstring(wanted.cy + *test.acknowledged_height_offset) + L"}");
    }
    if (test.when == committed::on_acknowledgement) {
      EXPECT_TRUE(has_wanted_size());
      EXPECT_FALSE(debug_log_mentions("resize ack timed out"));
    } else {
      EXPECT_EQ(client_size().cy, before.cy);
      EXPECT_TRUE(pump(5000, has_wanted_size));
      EXPECT_TRUE(debug_log_has("64:[windows_ui:assistant] resize ack timed out, committing pending size"));
    }
  }
  // The acknowledgement is the host's own business: the page protocol never sees it.
  EXPECT_FALSE(debug_log_mentions("event not recognized"));
}

TEST_F(WindowsAssistantPage, ExtremeSizesStayOnTheWorkArea) {
  struct size_case {
    const char* name;
    int page_width;
    int page_height;
    bool grows;
  };
  const size_case cases[] = {
      {"nothing", 0, 0, false}, {"far too big", 100000, 100000, true}, {"negative", -5, -5, false}};
  show_ready_page();
  HWND window = ui_.assistant_window();
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  for (const size_case& test : cases) {
    SCOPED_TRACE(test.name);
    reset_debug_log();
    ui_.set_assistant_width(test.page_width);
    ui_.set_assistant_height(test.page_height);
    // The page does not acknowledge here: a grown size waits for the fallback.
    if (test.grows) {
      EXPECT_TRUE(pump(5000, [] { return debug_log_mentions("resize ack timed out"); }));
    }
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
    EXPECT_GT(frame.right - frame.left, 0);
    EXPECT_GT(frame.bottom - frame.top, 0);
    EXPECT_TRUE(ui_.is_assistant_window_visible());
  }
}

TEST_F(WindowsAssistantPage, APauseFromThePageReachesTheTray) {
  show_ready_page();
  ASSERT_EQ(ui_.get_tray_state(), 0);
  webview2_.post(L"{\"event\":\"pause\",\"duration\":30}");
  EXPECT_EQ(settings_.paused_until.load(), now() + seconds(30 * 60));
  ui_.event_handler();
  EXPECT_EQ(ui_.get_tray_state(), 1);

  webview2_.post(L"{\"event\":\"unpause\"}");
  ui_.event_handler();
  EXPECT_EQ(ui_.get_tray_state(), 0);
}

// A page that no longer answers its ping is fetched again; only when that fails too does the
// window show its own error page in place of the page.
TEST_F(WindowsAssistantPage, AFailedPingRefreshesThePageOrShowsTheLoadErrorPage) {
  struct ping_case {
    const char* name;
    const wchar_t* answer;
    bool refresh_succeeds;
    bool error_page;
  };
  const ping_case cases[] = {
      {"wrong answer, refresh fails", L"\"nope\"", false, true},
      {"script fails, refresh fails", L"", false, true},
      {"wrong answer, refreshed", L"null", true, false},
  };
  show_ready_page();
  for (const ping_case& test : cases) {
    SCOPED_TRACE(test.name);
    webview2_.post(L"{\"event\":\"assistant_ready\"}");
    webview2_.answer_ping(test.answer);
    cache_->refresh_succeeds = test.refresh_succeeds;
    const int refreshes = cache_->refreshes;
    webview2_.clear_records();
    ui_.show_assistant_window();
    EXPECT_EQ(cache_->refreshes, refreshes + 1);
    EXPECT_FALSE(ui_.page_ready());
    const std::vector<std::string> lines = webview2_.records();
    const bool error_page_shown = position_of(lines, "navigate to string ") < lines.size();
    EXPECT_EQ(error_page_shown, test.error_page);
    if (error_page_shown) {
      EXPECT_NE(lines[position_of(lines, "navigate to string ")].find("<h2>Unable to download Assistant content</h2>"),
                std::string::npos);
    }
  }
  EXPECT_TRUE(debug_log_has("66:[windows_ui:ping_webview]ASSISTANT: ping failed; refreshing the cached assistant"));
  EXPECT_TRUE(debug_log_has("192:[windows_ui]ASSISTANT: showing load error page"));
}

TEST_F(WindowsAssistantPage, ARefreshFromTheTrayThatFailsShowsTheLoadErrorPage) {
  struct refresh_case {
    bool refresh_succeeds;
    const char* log_line;
    bool error_page;
  };
  const refresh_case cases[] = {{true, "64:[windows_ui::assistant] refresh assistant: 1", false},
                                {false, "64:[windows_ui::assistant] refresh assistant: 0", true}};
  show_ready_page();
  for (const refresh_case& test : cases) {
    SCOPED_TRACE(test.log_line);
    cache_->refresh_succeeds = test.refresh_succeeds;
    webview2_.clear_records();
    SendMessageW(ui_.assistant_window(), WM_COMMAND, MAKEWPARAM(ID_TRAY_REFRESH_ASSISTANT, 0), 0);
    EXPECT_TRUE(debug_log_has(test.log_line));
    const std::vector<std::string> lines = webview2_.records();
    EXPECT_EQ(position_of(lines, "navigate to string ") < lines.size(), test.error_page);
  }
}

// Moved to a monitor of another scale, the window takes the place the system suggests and the
// browser control fills it again.
TEST_F(WindowsAssistantPage, ADpiChangeMovesTheWindowAndRefitsTheControl) {
  show_ready_page();
  HWND window = ui_.assistant_window();
  RECT suggested{40, 30, 40 + 380, 30 + 290};
  webview2_.clear_records();
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  RECT frame{};
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.left, suggested.left);
  EXPECT_EQ(frame.top, suggested.top);
  EXPECT_EQ(frame.right, suggested.right);
  EXPECT_EQ(frame.bottom, suggested.bottom);
  const SIZE client = client_size();
  EXPECT_TRUE(webview2_.recorded("bounds " + std::to_string(client.cx) + "x" + std::to_string(client.cy)));
  EXPECT_TRUE(webview2_.recorded("scale 100"));
}

TEST_F(WindowsAssistantPage, TheFirstShowReloadsThePageAndRefreshesItWhenSignedIn) {
  struct first_show_case {
    const char* name;
    bool signed_in;
    bool refresh_succeeds;
    const char* log_line;
    bool error_page;
  };
  const first_show_case cases[] = {
      {"signed out", false, true, "192:[windows_ui]ASSISTANT: skipping first-show refresh, client not authenticated",
       false},
      {"refreshed", true, true, "192:[windows_ui]ASSISTANT: first-show refresh succeeded", false},
      {"refresh failed", true, false, "192:[windows_ui]ASSISTANT: first-show refresh failed", true},
  };
  for (const first_show_case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.signed_in) sign_in();
    cache_->refresh_succeeds = test.refresh_succeeds;
    webview2_.clear_records();
    reset_debug_log();
    windows_ui shown_once(settings_, focus_, services(), program_folder_);
    shown_once.show_assistant_window();
    ASSERT_TRUE(shown_once.is_assistant_window_visible());
    EXPECT_TRUE(webview2_.recorded("execute location.reload();"));
    // The refresh runs on a thread of its own and reports back through the window.
    EXPECT_TRUE(pump(5000, [&] { return debug_log_has(test.log_line); }));
    // Waits long for the error page that should come, briefly for one that should not.
    const bool error_page_shown = pump(test.error_page ? 5000 : 300, [&] {
      const std::vector<std::string> lines = webview2_.records();
      return position_of(lines, "navigate to string ") < lines.size();
    });
    EXPECT_EQ(error_page_shown, test.error_page);

    // Only the first show reloads.
    webview2_.clear_records();
    shown_once.show_assistant_window();
    EXPECT_FALSE(webview2_.recorded("execute location.reload();"));
  }
}

TEST_F(WindowsAssistantPage, MinimisingAndRestoringTellThePage) {
  show_ready_page();
  HWND window = ui_.assistant_window();
  webview2_.clear_records();
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window));
  EXPECT_TRUE(page_ran("ZEV.client.handleInvisible();"));

  webview2_.clear_records();
  SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(webview2_.recorded("execute ZEV.client.ping()"));
  EXPECT_TRUE(page_ran("ZEV.client.handleVisible();"));
}

TEST_F(WindowsAssistantPage, ClosingOnlyHidesTheWindowAndItsPage) {
  show_ready_page();
  HWND window = ui_.assistant_window();
  webview2_.clear_records();
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(ui_.is_assistant_window_visible());
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(page_ran("ZEV.client.handleInvisible();"));
  EXPECT_FALSE(webview2_.recorded("close"));
  EXPECT_TRUE(ui_.page_ready());

  ui_.show_assistant_window();
  EXPECT_EQ(ui_.assistant_window(), window);
  EXPECT_TRUE(ui_.is_assistant_window_visible());
  EXPECT_FALSE(webview2_.recorded("controller"));
}

// Whatever the page posts, the host logs it and goes on: the next message still works.
TEST_F(WindowsAssistantPage, MessagesThePageShouldNotSendAreSurvived) {
  struct message_case {
    const char* name;
    std::wstring json;
    const char* log_mention;
  };
  const message_case cases[] = {
      {"not JSON", L"{\"event\":", "Caught nlohmann::json::exception: "},
      {"not an object", L"[1,2,3]", "Caught nlohmann::json::exception: "},
      {"event not a string", L"{\"event\":42}", "Caught nlohmann::json::exception: "},
      {"huge", L"{\"event\":\"open_settings\",\"padding\":\"" + std::wstring(4 << 20, L'x') + L"\"}",
       "[windows_ui]ASSISTANT: {\"event\":\"open_settings\""},
      {"acknowledgement with text sizes", L"{\"event\":\"resize_frame_ready\",\"width\":\"wide\",\"height\":null}",
       "\"width\":\"wide\""},
      {"acknowledgement with enormous sizes", L"{\"event\":\"resize_frame_ready\",\"width\":1e300,\"height\":-9e18}",
       "\"width\":1e300"},
  };
  show_ready_page();
  for (const message_case& test : cases) {
    SCOPED_TRACE(test.name);
    reset_debug_log();
    webview2_.post(test.json);
    EXPECT_TRUE(debug_log_mentions(test.log_mention));
    EXPECT_TRUE(ui_.is_assistant_window_visible());
  }
  webview2_.post(L"{\"event\":\"pause\",\"duration\":5}");
  EXPECT_EQ(settings_.paused_until.load(), now() + seconds(5 * 60));
}

// The window destroyed without the host hearing of it: the next show makes a new window with
// a new browser control.
TEST_F(WindowsAssistantPage, AWindowDestroyedBehindTheHostsBackIsMadeAgain) {
  show_ready_page();
  HWND lost = ui_.assistant_window();
  SetWindowLongPtrW(lost, GWLP_USERDATA, 0);
  DestroyWindow(lost);
  ASSERT_FALSE(IsWindow(lost));
  webview2_.clear_records();
  reset_debug_log();

  ui_.show_assistant_window();
  EXPECT_TRUE(debug_log_has("64:[windows_ui:show_assistant_window] Resetting stale assistant window handle"));
  EXPECT_NE(ui_.assistant_window(), lost);
  EXPECT_TRUE(IsWindow(ui_.assistant_window()));
  EXPECT_TRUE(webview2_.recorded("controller"));
  EXPECT_TRUE(webview2_.recorded("navigate file:///" + assistant_page_path()));
  EXPECT_FALSE(ui_.page_ready());
  // It is the page's window again once the page is.
  ui_.show_assistant_window();
  EXPECT_TRUE(ui_.is_assistant_window_visible());
  EXPECT_EQ(ui_.panel_state(), setup_panel_state::page_shown);
}

// A loader that cannot start the control leaves the window with the panel that says so, the UI
// ticking without the page, and "Try again" starting it once the fault is gone.
TEST_F(WindowsAssistantPage, AFailingLoaderLeavesThePanelAndATryAgain) {
  struct failure_case {
    const char* name;
    const wchar_t* stage;
    const char* log_line;
  };
  const failure_case cases[] = {
      {"environment", L"environment",
       "2:[windows_ui]ASSISTANT: CreateCoreWebView2EnvironmentWithOptions failed synchronously, hr 0x80070005"},
      {"controller", L"controller", "2:[windows_ui]ASSISTANT: environment creation failed, hr 0x80070005"},
  };
  for (const failure_case& test : cases) {
    SCOPED_TRACE(test.name);
    SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_FAILURE", test.stage);
    reset_debug_log();
    windows_ui failing(settings_, focus_, services(), program_folder_);
    failing.show_assistant_window();
    EXPECT_EQ(failing.panel_state(), setup_panel_state::start_failed);
    EXPECT_TRUE(failing.is_assistant_window_visible());
    EXPECT_TRUE(debug_log_has(test.log_line));
    EXPECT_EQ(to_utf8(window_text(GetDlgItem(failing.assistant_window(), IDC_PANEL_DETAIL))), "Error 0x80070005.");
    EXPECT_TRUE(debug_log_mentions("marking the UI initialized without the page"));

    SetEnvironmentVariableW(L"ZENTLOW_TEST_WEBVIEW2_FAILURE", nullptr);
    SendMessageW(failing.assistant_window(), WM_COMMAND, MAKEWPARAM(IDC_PANEL_PRIMARY_BUTTON, BN_CLICKED), 0);
    EXPECT_EQ(failing.panel_state(), setup_panel_state::page_shown);
    EXPECT_TRUE(webview2_.recorded("navigate file:///" + assistant_page_path()));
  }
}

}  // namespace
}  // namespace zt::testing
