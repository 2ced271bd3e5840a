// The help and diagnostics window in GTK, wired to the UI core as the Linux UI wires it: its
// check boxes and the debug-log level, the fields the UI tick fills, its buttons, and the debug
// log sent to the local service.
#include <gtk/gtk.h>

#include <string>

#include "ZIRudo/network_trust.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "desktop_shell/desktop_shell_fixture.h"
#include "engine/pusher.h"
#include "integration/client_fixture.h"
#include "ui/debug_log_upload.h"
#include "ui/web_page_addresses.h"

namespace zt::testing {
namespace {

// Every test reaches the window through the fixture's shell_ui, whose help member is returned by
// reference, so the test acts on the same window that the UI's overrides forward to.
class help_window_test : public desktop_shell_test {
 protected:
  help_window& help() { return ui_->help; }

  // Clicks through GTK's own clicked signal, then pumps the main loop so that any work the handler
  // posts has run before the test checks its effects.
  void click(const char* button) {
    gtk_button_clicked(help().button(button));
    pump();
  }

  // What the boxes show, as a mask of their bits.
  std::uint32_t boxes_mask() {
    // Starts at zero and ORs in the bit of each active box, so bits without a box never show here;
    // for example, errors and network active give errors | network.
    std::uint32_t mask = 0;
    for (const debug_log_check_box& box : debug_log_check_boxes()) {
      if (gtk_toggle_button_get_active(help().check_box(box))) mask |= box.bit;
    }
    return mask;
  }
};

TEST_F(help_window_test, check_boxes_follow_the_setting_and_set_it) {
  // 0x1 and 0x400 have no box.
  settings_.debug_log_level = 0x1 | 0x400 | log_level::errors | log_level::network;
  ui_->show_help_window();
  // The test waits with the main loop running until the window reports itself visible, rather than
  // asserting straight after the show call.
  ASSERT_TRUE(eventually_pumped([&] { return help().visible(); }));
  EXPECT_EQ(boxes_mask(), log_level::errors | log_level::network);
  // Showing the boxes does not write them back.
  EXPECT_EQ(settings_.debug_log_level, 0x1u | 0x400u | log_level::errors | log_level::network);

  // Each click toggles just that box's bit: the setting after equals the one before XOR the bit,
  // so every other bit, the unboxed ones included, stays as it was.
  for (const debug_log_check_box& box : debug_log_check_boxes()) {
    SCOPED_TRACE(box.label);
    const std::uint32_t before = settings_.debug_log_level;
    gtk_button_clicked(GTK_BUTTON(help().check_box(box)));
    EXPECT_EQ(settings_.debug_log_level, before ^ box.bit);
  }

  // Changed elsewhere: the next tick shows it.
  ui_->on_ui_ready();
  // Writes the setting directly, past the boxes; the tick run by event_handler returning 0 must
  // make the boxes follow, while the unboxed 0x1 stays in the setting.
  settings_.debug_log_level = 0x1 | log_level::user3 | log_level::url_capturing;
  ASSERT_EQ(ui_->event_handler(), 0);
  EXPECT_EQ(boxes_mask(), log_level::user3 | log_level::url_capturing);
  EXPECT_EQ(settings_.debug_log_level, 0x1u | log_level::user3 | log_level::url_capturing);
}

// Ten ticks a quarter second apart advance the fixture's clock by two and a half seconds, after
// which the fields and the summary must have been filled.
TEST_F(help_window_test, the_tick_fills_the_summary_and_the_fields) {
  ui_->on_ui_ready();
  ui_->show_help_window();
  // The debug log location is expected right after the window is shown, before any tick has run.
  EXPECT_EQ(help().field(scan_field::debug_log_location), debug_log_path());
  for (int tick = 0; tick < 10; ++tick) {
    ASSERT_EQ(ui_->event_handler(), 0);
    clock_.advance(seconds(1) / 4);
  }
  EXPECT_EQ(help().field(scan_field::idle_time), "42");
  EXPECT_EQ(help().field(scan_field::ssl_status), "OK (200) — 5ms");
  // rfind at position 0 checks that the summary begins with the status line, and the URL Source
  // line is found after a CR LF break.
  EXPECT_EQ(help().text().rfind("Current Status: ", 0), 0u) << help().text();
  EXPECT_NE(help().text().find("\r\nURL Source: "), std::string::npos) << help().text();
}

TEST_F(help_window_test, buttons_copy_open_and_contact_support) {
  ui_->show_help_window();
  // The text uses CR LF breaks so the clipboard copy and the support address can each be checked
  // against its exact form.
  help().set_text("Current Status: fine\r\nURL Source: chromium\r\n");

  click("Copy to Clipboard");
  // gtk_clipboard_wait_for_text returns a newly allocated string, which the test frees with g_free
  // below.
  gchar* copied = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  ASSERT_NE(copied, nullptr);
  // GTK hands text on with plain line feeds.
  EXPECT_STREQ(copied, "Current Status: fine\nURL Source: chromium\n");
  g_free(copied);

  // The support address is built from the configured URL and the summary with its CR LF breaks
  // intact, unlike the clipboard copy.
  click("Contact Support");
  ASSERT_FALSE(ui_->view().opened.empty());
  EXPECT_EQ(ui_->view().opened.back(),
            support_page_url(settings_.url.get(), "Current Status: fine\r\nURL Source: chromium\r\n"));

  // Opening the config directory records the path in the view's opened list and also hides the
  // window.
  click("Open Config Directory");
  EXPECT_EQ(ui_->view().opened.back(), configuration_directory());
  EXPECT_FALSE(help().visible());

  ui_->show_help_window();
  click("Close");
  EXPECT_FALSE(help().visible());
  // Closing it from the title bar only hides it as well.
  ui_->show_help_window();
  // gtk_window_close sends a close request that is handled on the main loop, so the test pumps
  // until the window is hidden.
  gtk_window_close(help().window());
  EXPECT_TRUE(eventually_pumped([&] { return !help().visible(); }));
}

TEST_F(help_window_test, send_debug_log_needs_a_signed_in_client) {
  settings_.account_key.set("");
  ui_->show_help_window();
  // With an empty account key the button is insensitive; after setting both keys, showing the
  // window again enables it, so the button's state is set when the window is shown.
  EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(help().button("Send Debug Log"))));
  settings_.account_key.set("account-0123456789");
  settings_.data_key.set("0123456789abcdef");
  ui_->show_help_window();
  EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(help().button("Send Debug Log"))));

  // A send hook that reports failure must yield the not-sent message, which the view records with
  // ": " before it.
  send_debug_log_ = [] { return false; };
  click("Send Debug Log");
  ASSERT_FALSE(ui_->view().messages.empty());
  EXPECT_EQ(ui_->view().messages.back(), std::string(": ") + debug_log_not_sent_message);
}

TEST_F(help_window_test, send_debug_log_arrives_at_the_local_service) {
  // Points both URLs at the local integration service and signs in with a freshly created account,
  // so a real pusher send lands in that account's debug logs.
  integration_servers& local = servers();
  const seeded_account account = local.control.create_account();
  settings_.url.set(local.service_host);
  settings_.api_url.set(local.service_host);
  settings_.account_key.set(account.account_key);
  settings_.data_key.set(account.data_key);
  settings_.debug_log_level = log_level::errors | log_level::network;
  // The line is written at errors level, which the set level keeps, so it is part of the log that
  // is sent.
  write_debug_log("[help_window_test] a line for support", log_level::errors);
  send_debug_log_ = [this] { return pusher(nullptr, settings_).send_debug_log(); };

  ui_->show_help_window();
  click("Send Debug Log");
  ASSERT_FALSE(ui_->view().messages.empty());
  EXPECT_EQ(ui_->view().messages.back(), std::string(": ") + debug_log_sent_message);
  const nlohmann::json logs = local.control.account(account.account_key).at("debug_logs");
  // Exactly one debug log on the account shows that one click sent the log once.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].at("text").get<std::string>().find("a line for support"), std::string::npos);
}

// Every visible field is given fixed text so the drawn window can be checked and its screenshot
// kept for people to look at.
TEST_F(help_window_test, the_window_looks_finished) {
  settings_.debug_log_level = log_level::errors | log_level::user_interface | log_level::network;
  ui_->show_help_window();
  help().set_text(
      "Current Status: Zentlow is running.\r\nLast Successful Send: 2026-Dec-13 15:40:00 (00:00:12)\r\n"
      "URL Source: no browser seen yet\r\n");
  help().set_field(scan_field::idle_time, "3");
  help().set_field(scan_field::application_name, "mousepad");
  help().set_field(scan_field::window_title, "notes.txt - Mousepad");
  help().set_field(scan_field::ssl_status, "OK (200) — 5ms");
  EXPECT_TRUE(window_drawn(GTK_WIDGET(help().window()), "help_window"));
}

}  // namespace
}  // namespace zt::testing
