/*
 * Drives the GTK Assistant window on the test desktop through gtk_ui_test: each test signs in or
 * not through the shared configuration, runs scripts in the page and pumps the main context until
 * the page, the tray, the window or the debug log shows the expected effect. The tests fall into
 * three groups: page behaviour (host object, host key, bad messages, ended web process, refused
 * navigation), window behaviour (size, placement, close, dark mode, message boxes) and the ways
 * the message loop quits. A screenshot whose area holds more than 30 colours shows that the page
 * or panel was painted.
 */
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/config.h"
#include "gtk_ui/gtk_ui_fixture.h"
#include "lifecycle/single_instance.h"
#include "lifecycle/termination_signals.h"
#include "lifecycle/uri_handoff.h"
#include "support/log_entries.h"
#include "ui/string_table.h"
#include "ui/tray_icon_rules.h"
#include "ui/tray_state.h"

namespace zt::testing {
namespace {

// Writes straight into the process-wide configuration, and nothing here signs out again. The data
// key set here is what the next injected host key script and reload carry into the page as
// window.ZTDATA.analytic_api_key.
void sign_in(const std::string& data_key) {
  config& settings = config::instance();
  settings.account_key = std::string("account-key-1");
  settings.data_key = data_key;
  settings.activated = true;
}

// run_in_page returns values as JSON text, so an expected string needs its quotes:
// json_text("pong") gives "\"pong\"". No escaping is done, so it fits only texts without quotes or
// backslashes.
std::string json_text(const std::string& text) { return "\"" + text + "\""; }

using GtkUiPage = gtk_ui_test;

// typeof of the three host members, joined, gives "function,function,function". A listener that is
// added and then removed hears nothing, so heard comes back as the bare JSON number "0".
TEST_F(GtkUiPage, BuiltInPageRunsOnTheHostObjectAndAnswersThePing) {
  EXPECT_EQ(run_in_page("['postMessage','addEventListener','removeEventListener']"
                        ".map(function(name){return typeof window.chrome.webview[name];}).join()"),
            json_text("function,function,function"));
  // A listener of the host's messages can come and go as under WebView2.
  EXPECT_EQ(run_in_page("var heard=0;function hear(){heard++;}window.chrome.webview.addEventListener('message',hear);"
                        "window.chrome.webview.removeEventListener('message',hear);heard"),
            "0");
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));
  // The window's own health check on showing got the same answer.
  EXPECT_TRUE(pump_until([] { return debug_log_mentions("ping answered \"pong\""); }));
  // A page that answered the ping on showing stays off the load error page.
  EXPECT_FALSE(ui_->shows_load_error_page());
}

struct signed_state_case {
  const char* name;
  std::string data_key;
  std::string key_in_page;
  const char* sign_in_button_hidden;
};

// The signed-out case must run first, because sign_in is never undone within the test; with no key
// set, the page reads null. Each case injects the host key script and then reloads, since the key
// can only come from a script that runs before the page's own first script.
TEST_F(GtkUiPage, HostKeyIsThereBeforeThePageScript) {
  const signed_state_case cases[] = {
      {"signed out", "", "null", "false"},
      {"signed in", "data-key-1", json_text("data-key-1"), "true"},
  };
  for (const signed_state_case& state : cases) {
    SCOPED_TRACE(state.name);
    if (!state.data_key.empty()) sign_in(state.data_key);
    ui_->inject_host_key_script();
    reload_page();
    // The page assigns window.ZTDATA in its first script; only a host script that ran before it
    // can have given that object the key.
    EXPECT_EQ(run_in_page("window.ZTDATA.analytic_api_key"), state.key_in_page);
    // closest('[hidden]') also matches a hidden ancestor, so a hidden parent counts as hiding the
    // button. The script yields a string, which is compared with its quotes.
    EXPECT_EQ(run_in_page("document.getElementById('sign-in-button').closest('[hidden]') === null ? 'false' : 'true'"),
              json_text(state.sign_in_button_hidden));
  }
}

// Each state's picture is named after the state, so both pictures stay in the screenshots folder.
// The signed-in round injects the key and reloads first.
TEST_F(GtkUiPage, WindowShowsThePageSignedOutAndSignedIn) {
  for (const char* const state : {"assistant_signed_out", "assistant_signed_in"}) {
    SCOPED_TRACE(state);
    if (std::string(state) == "assistant_signed_in") {
      sign_in("data-key-1");
      ui_->inject_host_key_script();
      reload_page();
    }
    // A blank or unpainted page area has a colour or two; the page's text and icons bring many.
    std::string picture;
    // A new screenshot is taken on every pump round until the page area holds more than 30
    // distinct colours, so a slow first paint only delays the check.
    EXPECT_TRUE(pump_until([&] {
      picture = screenshot(state);
      return colours_in_picture(picture, page_area()) > 30;
    })) << picture;
  }
}

// Follows the page's pause control through the core. The tray state turns paused, the indicator
// shows the paused icon, and the page's status line shows the string table's paused message once
// the core sends it back.
TEST_F(GtkUiPage, PauseClickedInThePageReachesTheTrayAndTheStatusLine) {
  sign_in("data-key-1");
  ui_->inject_host_key_script();
  reload_page();
  ASSERT_EQ(ui_->get_tray_state(), TRAY_STATE_NORMAL);
  run_in_page("document.querySelector('[data-pause]').click()");
  EXPECT_TRUE(pump_until([&] { return ui_->get_tray_state() == TRAY_STATE_PAUSED; }));
  EXPECT_EQ(ui_->tray().indicator().current_icon(), tray_icon_paused);
  const std::string paused = json_text(status_text("status_message_is_paused"));
  std::string shown;
  EXPECT_TRUE(pump_until([&] {
    shown = run_in_page("document.getElementById('status-text').textContent");
    return shown == paused;
  })) << shown;
}

struct bad_message_case {
  const char* name;
  std::string post;  // run in the page
  std::string logged;
};

// Each case posts one malformed message through either channel and waits for its own log line. The
// huge case pads a pause event to 2 MiB, so a tray state that is still normal shows the message
// was dropped whole rather than acted on. The final ping shows the page still answers.
TEST_F(GtkUiPage, BadMessagesFromThePageAreLoggedAndThePageKeepsWorking) {
  const bad_message_case cases[] = {
      {"not JSON", "window.webkit.messageHandlers.zentlow.postMessage('{not json')",
       "Caught nlohmann::json::exception"},
      {"not text", "window.webkit.messageHandlers.zentlow.postMessage(42)", "page message that is not text ignored"},
      {"huge", "window.chrome.webview.postMessage({event:'pause',pad:'x'.repeat(2*1024*1024)})",
       "bytes dropped"},
      {"unknown event", "window.chrome.webview.postMessage({event:'no_such_event'})", "event not recognized"},
  };
  for (const bad_message_case& message : cases) {
    SCOPED_TRACE(message.name);
    run_in_page(message.post);
    EXPECT_TRUE(pump_until([&] { return debug_log_mentions(message.logged); }));
  }
  // The huge pause never reached the core.
  EXPECT_EQ(ui_->get_tray_state(), TRAY_STATE_NORMAL);
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));
}

// A script that throws is only logged; the next script still runs and sets the title.
TEST_F(GtkUiPage, ScriptThatThrowsIsLoggedAndTheNextOneRuns) {
  ui_->send_javascript_to_assistant_webview("throw new Error('boom')");
  EXPECT_TRUE(pump_until([] { return debug_log_mentions("script failed"); }));
  ui_->send_javascript_to_assistant_webview("document.title='after the error'");
  EXPECT_TRUE(pump_until([&] { return run_in_page("document.title") == json_text("after the error"); }));
}

// Replacing ping in the page makes the next showing's health check fail. The window tries one
// cache refresh, which fails because page_refresh_succeeds_ is false, and then shows the load
// error page. The show after that loads the real page again, so the ping answers pong.
TEST_F(GtkUiPage, PageThatDoesNotAnswerThePingGetsTheLoadErrorPageUntilTheNextShow) {
  run_in_page("ZEV.client.ping=function(){return 'silence';}");
  ui_->show_assistant_window();
  ASSERT_TRUE(pump_until([&] { return ui_->shows_load_error_page(); }));
  EXPECT_EQ(page_refreshes_, 1);  // the cache refresh was tried first
  EXPECT_TRUE(pump_until(
      [&] { return run_in_page("document.body.innerText").find("Unable to download Assistant content") != std::string::npos; }));
  ui_->show_assistant_window();
  EXPECT_TRUE(pump_until([&] { return !ui_->shows_load_error_page() && ui_->page_ready(); }));
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));
}

// Ending the web process alone brings the load error page and clears page_ready. A single later
// show is enough to load the page again.
TEST_F(GtkUiPage, CrashedWebProcessShowsTheLoadErrorPageAndRecoversOnTheNextShow) {
  webkit_web_view_terminate_web_process(ui_->assistant_page());
  ASSERT_TRUE(pump_until([&] { return ui_->shows_load_error_page(); }));
  EXPECT_TRUE(pump_until(
      [&] { return run_in_page("document.body.innerText").find("Unable to download Assistant content") != std::string::npos; }));
  EXPECT_FALSE(ui_->page_ready());
  ui_->show_assistant_window();
  EXPECT_TRUE(pump_until([&] { return ui_->page_ready(); }));
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));
}

// A second end of the web process while the load error page is up leads to the setup panel in
// start_failed, whose title, body and detail are checked. Each termination first waits for the
// error page, so the second one hits the error page's process. Both of the panel's buttons must
// then bring the window back to page_shown with a page that answers.
TEST_F(GtkUiPage, WebProcessThatEndsAgainGetsThePanelAndTheNextShowOrTryAgainBringsThePageBack) {
  ui_->show_assistant_window();
  webkit_web_view_terminate_web_process(ui_->assistant_page());
  ASSERT_TRUE(pump_until([&] { return ui_->shows_load_error_page(); }));
  ASSERT_TRUE(pump_until(
      [&] { return run_in_page("document.body.innerText").find("Unable to download Assistant content") != std::string::npos; }));
  webkit_web_view_terminate_web_process(ui_->assistant_page());
  ASSERT_TRUE(pump_until([&] { return ui_->panel_state() == setup_panel_state::start_failed; }));
  EXPECT_EQ(ui_->panel().title(), "The Assistant couldn't start");
  // rfind with position 0 equals 0 only when the body begins with that sentence; the rest of the
  // body is not checked.
  EXPECT_EQ(ui_->panel().body().rfind("WebKitGTK is installed, but Zentlow couldn't start it.", 0), 0u) << ui_->panel().body();
  EXPECT_EQ(ui_->panel().detail(), "The web view's process was ended.");
  std::string picture;
  EXPECT_TRUE(pump_until([&] {
    picture = screenshot("setup_panel");
    // The colours are counted over the whole window frame, decorations included, rather than over
    // the page area.
    return colours_in_picture(picture, window_frame()) > 30;
  })) << picture;

  // "Not now" closes the window; opening it again starts the page again.
  gtk_button_clicked(ui_->panel().dismiss_button());
  // Checked without pumping: the dismiss click hides the window before gtk_button_clicked returns.
  EXPECT_FALSE(ui_->is_assistant_window_visible());
  ui_->show_assistant_window();
  EXPECT_TRUE(pump_until([&] { return ui_->panel_state() == setup_panel_state::page_shown && ui_->page_ready(); }));
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));

  // "Try again" does the same from the panel.
  webkit_web_view_terminate_web_process(ui_->assistant_page());
  ASSERT_TRUE(pump_until([&] { return ui_->shows_load_error_page(); }));
  webkit_web_view_terminate_web_process(ui_->assistant_page());
  ASSERT_TRUE(pump_until([&] { return ui_->panel_state() == setup_panel_state::start_failed; }));
  gtk_button_clicked(ui_->panel().primary_button());
  EXPECT_TRUE(pump_until([&] { return ui_->panel_state() == setup_panel_state::page_shown && ui_->page_ready(); }));
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));
}

// A navigation to a local file outside the page cache is logged with its address and refused, and
// the page that tried it keeps running.
TEST_F(GtkUiPage, LocalFilesOutsideThePageCacheAreRefused) {
  run_in_page("location.href='file:///etc/hostname'");
  EXPECT_TRUE(pump_until([] { return debug_log_mentions("navigation refused: file:///etc/hostname"); }));
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));
}

using GtkUiWindow = gtk_ui_test;

// The size is awaited before the placement. The frame's right edge must land work_area_margin from
// the right of the 1024-wide screen, and its top work_area_margin from the top.
TEST_F(GtkUiWindow, FirstShowIsTheDefaultPageSizeAtTheTopRightOfTheWorkArea) {
  int width = 0, height = 0;
  ASSERT_TRUE(pump_until([&] {
    gtk_window_get_size(ui_->assistant_window(), &width, &height);
    return width == default_page_width && height == default_page_height;
  })) << width << "x" << height;
  ASSERT_TRUE(pump_until([&] { return window_frame().right == screen_width - work_area_margin; }));
  EXPECT_EQ(window_frame().top, work_area_margin);
}

// An expected height of 0 means no height is awaited; only the frame bounds are checked.
struct height_case {
  const char* name;
  bool page_acknowledges;
  int asked;
  int expected;  // the page area's height
};

// The cases run in order on one window, so each starts from the height the last one left. A page
// whose chrome.webview.postMessage is silenced cannot acknowledge the new size, so the window
// waits for the ack to time out and still reaches 650. An ask of 5000 on a 768-high screen is only
// checked through the bounds below.
TEST_F(GtkUiWindow, PageAskingForAHeightGrowsTheWindowWithinTheWorkArea) {
  const height_case cases[] = {
      {"acknowledged", true, 600, 600},
      {"fallback", false, 650, 650},
      {"taller than the screen", true, 5000, 0},
  };
  for (const height_case& size : cases) {
    SCOPED_TRACE(size.name);
    // A page that stops posting never acknowledges the size.
    run_in_page(std::string(size.page_acknowledges ? "" : "window.chrome.webview.postMessage=function(){};") +
                "window.webkit.messageHandlers.zentlow.postMessage(JSON.stringify({event:'wrapper_height_changed',"
                "newHeight:" + std::to_string(size.asked) + "}))");
    if (size.expected) {
      int width = 0, height = 0;
      EXPECT_TRUE(pump_until([&] {
        gtk_window_get_size(ui_->assistant_window(), &width, &height);
        return height == size.expected;
      })) << height;
    }
    if (!size.page_acknowledges) {
      EXPECT_TRUE(pump_until([] { return debug_log_mentions("resize ack timed out"); }));
    }
    // Every case must end with the frame inside the work area, at most 768 minus work_area_margin
    // at the bottom, and taller than 600.
    EXPECT_TRUE(pump_until([&] {
      const screen_rect frame = window_frame();
      return frame.top >= 0 && frame.left >= 0 && frame.bottom <= screen_height - work_area_margin &&
             frame.right <= screen_width - work_area_margin && frame.height() > 600;
    }));
  }
}

// Iconify and deiconify reach the page as handleInvisible and handleVisible, seen through the log
// lines the send writes. A close only hides the window, which the show and ping afterwards prove
// against the same page.
TEST_F(GtkUiWindow, CloseHidesAndMinimiseAndRestoreTellThePage) {
  gtk_window_iconify(ui_->assistant_window());
  EXPECT_TRUE(pump_until([] { return debug_log_mentions("send_javascript_to_assistant_webview: ZEV.client.handleInvisible();"); }));
  gtk_window_deiconify(ui_->assistant_window());
  EXPECT_TRUE(pump_until([] { return debug_log_mentions("send_javascript_to_assistant_webview: ZEV.client.handleVisible();"); }));

  gtk_window_close(ui_->assistant_window());
  EXPECT_TRUE(pump_until([&] { return !ui_->is_assistant_window_visible(); }));
  EXPECT_TRUE(debug_log_mentions("close: hidden"));
  // Hidden, not gone: the page still runs and shows again.
  ui_->show_assistant_window();
  EXPECT_TRUE(pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(ui_->assistant_window())); }));
  EXPECT_EQ(run_in_page("ZEV.client.ping()"), json_text("pong"));
}

// The page posts enabled as the string 'true'. The result is checked in GTK's prefer-dark setting
// and in the web view's background, whose red channel must fall below 0.1.
TEST_F(GtkUiWindow, DarkModeFromThePageReachesGtkAndThePageBackground) {
  run_in_page("window.chrome.webview.postMessage({event:'set_dark_mode',enabled:'true'})");
  gboolean dark = FALSE;
  EXPECT_TRUE(pump_until([&] {
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark == TRUE;
  }));
  GdkRGBA background{};
  webkit_web_view_get_background_color(ui_->assistant_page(), &background);
  EXPECT_LT(background.red, 0.1);
}

// The timeout reads this through a pointer, so it lives on the loop body's stack while
// ask_ok_cancel runs.
struct message_box_answer {
  gtk_ui* ui;
  int response;
};

TEST_F(GtkUiWindow, MessageBoxesShowAndReturnTheAnswer) {
  const struct {
    const char* name;
    int response;
    bool ok;
  } cases[] = {{"OK", GTK_RESPONSE_OK, true}, {"Cancel", GTK_RESPONSE_CANCEL, false}};
  for (const auto& answer : cases) {
    SCOPED_TRACE(answer.name);
    // The user answers once the box is on the screen.
    message_box_answer user{ui_.get(), answer.response};
    // ask_ok_cancel returns only once the box is answered, so the answer comes from a 50 ms
    // timeout. The timeout keeps returning G_SOURCE_CONTINUE until the box exists and is mapped,
    // then responds and removes itself.
    g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
          const auto* user = static_cast<message_box_answer*>(data);
          GtkDialog* box = user->ui->open_message_box();
          if (!box || !gtk_widget_get_mapped(GTK_WIDGET(box))) return G_SOURCE_CONTINUE;
          gtk_dialog_response(box, user->response);
          return G_SOURCE_REMOVE;
        },
        &user);
    EXPECT_EQ(ui_->ask_ok_cancel("Sign out of Zentlow?", "Zentlow"), answer.ok);
    // Once answered, the gtk_ui no longer reports an open box.
    EXPECT_EQ(ui_->open_message_box(), nullptr);
  }
}

// Acts as a second instance: it opens the slot of this instance's scope and copies uri into the
// slot's region, where the loop's poll takes it up.
void leave_uri(const std::string& uri) {
  std::unique_ptr<uri_slot> sender = make_uri_slot(instance_scope());
  ASSERT_TRUE(sender->open());
  sender->access([&](char* region) { std::strcpy(region, uri.c_str()); });
}

struct quit_case {
  const char* name;
  std::function<void(gtk_ui&)> request;
};

// Both timeouts share this through a pointer. It lives on the loop body's stack across
// run_message_loop, and each source is removed, here or by itself, before the round ends.
struct loop_run {
  gtk_ui* ui;
  const quit_case* quit;
  std::string ticked;  // the log line of the script that only a tick delivers
  std::string polled;  // the log line of the URI that only the poll takes
  bool requested = false;
  bool timed_out = false;
};

using GtkUiLoop = gtk_ui_test;

// Each round queues a script and leaves a URI, which only the loop's tick and poll deliver. A 50
// ms watch waits for both log lines and only then asks, once, for the quit the case names. A 120 s
// guard quits on its own and marks the round as timed out. run_message_loop must return 0 for each
// way of quitting.
TEST_F(GtkUiLoop, LoopTicksPollsForUrisAndEndsOnThePagesQuitAnotherThreadsAndSigterm) {
  // The buffer must exist before leave_uri opens a slot in it. It is released once, after all
  // three rounds.
  create_uri_buffer();
  // SIGTERM reaches ui_->quit through this watcher. The fixture held the termination signals
  // before main, so the kill in the third case lands here instead of ending the process.
  const std::unique_ptr<termination_signals> signals = watch_termination_signals([this] { ui_->quit(); });
  const quit_case cases[] = {
      {"page", [](gtk_ui& ui) { ui.send_javascript_to_assistant_webview("document.getElementById('quit-button').click()"); }},
      {"another thread", [](gtk_ui& ui) { std::thread([&ui] { ui.quit(); }).join(); }},
      {"SIGTERM", [](gtk_ui&) { kill(getpid(), SIGTERM); }},
  };
  for (const quit_case& quit : cases) {
    SCOPED_TRACE(quit.name);
    const std::string name = quit.name;
    loop_run run{ui_.get(), &quit, "send_javascript_to_assistant_webview: document.title='" + name + "'",
                 "Zentlow received URI message: zentlow://assistant/open?" + name};
    ui_->queue_java_script("document.title='" + name + "'");
    leave_uri("zentlow://assistant/open?" + name);
    // The quit is asked for once the loop has ticked and polled.
    const guint watch = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
          auto* run = static_cast<loop_run*>(data);
          if (!run->requested && debug_log_mentions(run->ticked) && debug_log_mentions(run->polled)) {
            run->requested = true;
            run->quit->request(*run->ui);
          }
          return G_SOURCE_CONTINUE;
        },
        &run);
    const guint guard = g_timeout_add_seconds(
        120,
        [](gpointer data) -> gboolean {
          auto* run = static_cast<loop_run*>(data);
          run->timed_out = true;
          run->ui->quit();
          return G_SOURCE_REMOVE;
        },
        &run);
    EXPECT_EQ(ui_->run_message_loop(), 0);
    g_source_remove(watch);
    EXPECT_FALSE(run.timed_out);
    // The guard removed itself when it fired, so it is only removed here when it did not fire.
    if (!run.timed_out) g_source_remove(guard);
    EXPECT_TRUE(run.requested);
  }
  release_uri_buffer();
}

}  // namespace
}  // namespace zt::testing
