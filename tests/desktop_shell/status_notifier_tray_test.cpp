// The tray on the session bus: the item a StatusNotifier watcher sees, its picture per state,
// its menu's commands (activated through the GtkMenu the item publishes), its click (the
// item's SecondaryActivate, as a panel sends it), and a desktop without a host.
#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "core/debug_log.h"
#include "desktop_shell/desktop_shell_fixture.h"
#include "linux/status_notifier_tray.h"
#include "support/log_entries.h"
#include "ui/tray_icon_rules.h"
#include "ui/tray_state.h"
#include "ui/tray_texts.h"

namespace zt::testing {
namespace {

// The D-Bus interface under which every property read and the SecondaryActivate call reach the
// item.
constexpr const char* item_interface = "org.kde.StatusNotifierItem";
// The exact log line, level prefix included, that a desktop without a host must produce; the last
// test counts the entries equal to it.
constexpr const char* no_host_line = "2:[tray_indicator] no StatusNotifier host on this desktop: the tray icon is not shown";

// Takes over the variant and unrefs it; a null value reads as (no value), and any other type as
// (not a string), so checks fail with readable text instead of crashing.
std::string text_of(GVariant* value) {
  if (!value) return "(no value)";
  std::string text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)
                         ? g_variant_get_string(value, nullptr)
                         : "(not a string)";
  g_variant_unref(value);
  return text;
}

class status_notifier_tray_test : public desktop_shell_test {
 protected:
  // The tray, with the window hooks answering from the test's fields.
  void make_tray() {
    // Each hook reads or writes this fixture's counters and flag, so a test sets minimised_ and
    // then checks refreshes_ and restores_.
    tray_window_hooks window;
    window.refresh_assistant = [this] { ++refreshes_; };
    window.minimised_by_user = [this] { return minimised_; };
    // restore also clears minimised_, so after one restoring click the next click toggles the
    // assistant again.
    window.restore = [this] {
      ++restores_;
      minimised_ = false;
    };
    // The window counts as in use only while the assistant is shown and not minimised.
    window.in_use = [this] { return ui_->is_assistant_window_visible() && !minimised_; };
    tray_ = std::make_unique<status_notifier_tray>(*ui_, ZENTLOW_ASSET_FOLDER, window,
                                                   [](const std::string&) { return true; });
  }

  // Starts a watcher, makes the tray and waits for its registration: the item's bus name and
  // object path.
  void register_tray() {
    // start_desktop_services returns once the watcher owns its names, so the tray made next has a
    // watcher to register with.
    watcher_ = start_desktop_services({"--watcher"});
    make_tray();
    // The watcher prints a line per registration in the form "registered <bus name> <object
    // path>".
    const std::string line = pumped_line(*watcher_);
    ASSERT_EQ(line.rfind("registered ", 0), 0u) << line;
    // 11 is the length of "registered "; for example, "registered :1.42 /Item" gives the name
    // ":1.42" and the path "/Item".
    const std::size_t blank = line.find(' ', 11);
    item_name_ = line.substr(11, blank - 11);
    item_path_ = line.substr(blank + 1);
  }

  std::string item_text(const std::string& property) {
    return text_of(bus_property(item_name_, item_path_, item_interface, property));
  }

  void click() {
    // SecondaryActivate takes two integer coordinates, sent here as zeros; the call must succeed
    // before the loop is pumped so the tray's handler runs.
    ASSERT_TRUE(bus_call(item_name_, item_path_, item_interface, "SecondaryActivate", g_variant_new("(ii)", 0, 0)));
    pump();
  }

  std::unique_ptr<child_process> watcher_;
  std::unique_ptr<status_notifier_tray> tray_;
  std::string item_name_;
  std::string item_path_;
  int refreshes_ = 0;
  int restores_ = 0;
  bool minimised_ = false;
};

TEST_F(status_notifier_tray_test, registers_its_item_with_a_picture_for_each_state) {
  ASSERT_NO_FATAL_FAILURE(register_tray());
  EXPECT_EQ(item_text("Id"), "zentlow");
  EXPECT_EQ(item_text("Title"), "Zentlow");
  EXPECT_EQ(item_text("Status"), "Active");
  const std::string icon_folder = item_text("IconThemePath");
  EXPECT_EQ(icon_folder, ZENTLOW_ASSET_FOLDER);
  EXPECT_NE(item_text("Menu"), "(no value)");

  // Several states share a picture, and 99, outside the named states, must fall back to the plain
  // picture.
  const struct {
    std::int32_t state;
    const char* picture;
  } cases[] = {
      {TRAY_STATE_PAUSED, "zentlow-paused"},       {TRAY_STATE_STATUS_ERROR, "zentlow-attention"},
      {TRAY_STATE_NORMAL, "zentlow"},              {TRAY_STATE_UNREAD_FEED, "zentlow-attention"},
      {TRAY_STATE_BLOCKING, "zentlow"},            {TRAY_STATE_FOCUS_SESSION, "zentlow-focus"},
      {TRAY_STATE_TIMER, "zentlow-focus"},         {99, "zentlow"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.state);
    tray_->set_state(each.state);
    // The icon name reaches the bus through the main loop, so it is polled; on failure the message
    // shows the last name read.
    EXPECT_TRUE(eventually_pumped([&] { return item_text("IconName") == each.picture; })) << item_text("IconName");
    // The host finds the picture by its name in the item's icon folder.
    EXPECT_TRUE(g_file_test((icon_folder + each.picture + ".png").c_str(), G_FILE_TEST_IS_REGULAR));
  }
}

// No watcher is needed here: the commands are driven on the GtkMenu's items directly, and with
// activation set all four items must be visible in this order.
TEST_F(status_notifier_tray_test, menu_items_run_the_tray_commands) {
  settings_.activated = true;
  make_tray();
  const tray_menu& menu = tray_->menu();

  std::vector<std::string> labels;
  for (const tray_menu_item& item : tray_menu_items(true)) {
    GtkMenuItem* shown = menu.item(item.command);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(shown)));
    labels.push_back(gtk_menu_item_get_label(shown));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Refresh Assistant", "Open Troubleshooting", "Log Out", "Quit Zentlow"}));

  // Refresh must reach the refresh_assistant hook by the time activate returns, without any
  // pumping.
  gtk_menu_item_activate(menu.item(tray_command_refresh_assistant));
  EXPECT_EQ(refreshes_, 1);

  gtk_menu_item_activate(menu.item(tray_command_open_troubleshooting));
  EXPECT_TRUE(eventually_pumped([&] { return ui_->help.visible(); }));

  // Log out clears the activation at once, but the label changes only on the next tick.
  gtk_menu_item_activate(menu.item(tray_command_log_out));
  EXPECT_FALSE(settings_.is_activated());
  // The next tick relabels the item, which now signs in: the setup window opens.
  tray_->tick();
  EXPECT_STREQ(gtk_menu_item_get_label(menu.item(tray_command_log_out)), "Log In");
  // The assistant is hidden first, so the second activation, now labelled Log In, is seen to open
  // it.
  ui_->hide_assistant_window();
  gtk_menu_item_activate(menu.item(tray_command_log_out));
  EXPECT_TRUE(ui_->view().assistant_visible);

  EXPECT_EQ(ui_->quits, 0);
  // Quit goes to shell_ui::quit, which counts the calls in quits.
  gtk_menu_item_activate(menu.item(tray_command_quit));
  EXPECT_EQ(ui_->quits, 1);
}

TEST_F(status_notifier_tray_test, a_click_on_the_item_toggles_the_assistant_or_restores_it) {
  ASSERT_NO_FATAL_FAILURE(register_tray());
  ASSERT_FALSE(ui_->view().assistant_visible);
  // Three clicks toggle the assistant shown, hidden and shown again; with minimised_ set, the
  // fourth click restores instead of hiding, and the assistant stays visible.
  click();
  EXPECT_TRUE(ui_->view().assistant_visible);
  click();
  EXPECT_FALSE(ui_->view().assistant_visible);
  click();
  EXPECT_TRUE(ui_->view().assistant_visible);

  minimised_ = true;
  click();
  EXPECT_EQ(restores_, 1);
  EXPECT_TRUE(ui_->view().assistant_visible);
}

TEST_F(status_notifier_tray_test, a_focus_session_shows_its_progress_as_the_label) {
  ASSERT_NO_FATAL_FAILURE(register_tray());
  focus_.startSession(200, nlohmann::json());
  focus_.waitForBackgroundTasks();
  tray_->set_state(TRAY_STATE_FOCUS_SESSION);
  const struct {
    duration elapsed;
    const char* label;
  } steps[] = {{seconds(0), "2%"}, {seconds(100), "50%"}, {seconds(50), "75%"}, {seconds(60), ""}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.label);
    clock_.advance(step.elapsed);
    // Each step sets the state and ticks, and then polls until the new label has reached the item
    // on the bus.
    tray_->set_state(TRAY_STATE_FOCUS_SESSION);
    tray_->tick();
    EXPECT_TRUE(eventually_pumped([&] { return item_text("XAyatanaLabel") == step.label; }))
        << item_text("XAyatanaLabel");
  }
}

TEST_F(status_notifier_tray_test, without_a_host_it_says_so_once_and_runs_on) {
  // No watcher is running when the tray is made, so it must log the no-host line.
  make_tray();
  EXPECT_TRUE(eventually_pumped([] { return debug_log_has(no_host_line); }));
  tray_->set_state(TRAY_STATE_PAUSED);
  tray_->tick();
  tray_->show_alert("Zentlow is now unpaused.");
  // A watcher that comes and goes again is not news.
  auto watcher = start_desktop_services({"--watcher"});
  EXPECT_EQ(pumped_line(*watcher).rfind("registered ", 0), 0u);
  watcher.reset();
  EXPECT_TRUE(eventually_pumped([] { return debug_log_mentions("StatusNotifier watcher found"); }));
  pump();
  int lines = 0;
  // Counts exact matches over the whole debug log: a count of one means the line was logged once.
  for (const std::string& entry : debug_log_entries()) lines += entry == no_host_line;
  EXPECT_EQ(lines, 1);
  // The paused state set while no host was present is still the indicator's current icon.
  EXPECT_EQ(tray_->indicator().current_icon(), tray_icon_paused);
}

TEST_F(status_notifier_tray_test, the_menu_pops_up_finished) {
  make_tray();
  GtkMenu* menu = tray_->menu().menu();
  // The menu pops up at a mapped anchor window on the Xvfb screen, so its toplevel can be checked
  // for drawing and kept as a screenshot.
  GtkWidget* anchor = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(anchor), 200, 40);
  gtk_window_move(GTK_WINDOW(anchor), 400, 300);
  gtk_widget_show(anchor);
  // The anchor must be mapped before the menu is popped up at it, so the test waits for that
  // first.
  ASSERT_TRUE(eventually_pumped([&] { return gtk_widget_get_mapped(anchor); }));
  gtk_menu_popup_at_widget(menu, anchor, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  EXPECT_TRUE(window_drawn(gtk_widget_get_toplevel(GTK_WIDGET(menu)), "tray_menu"));
  gtk_menu_popdown(menu);
  gtk_widget_destroy(anchor);
}

}  // namespace
}  // namespace zt::testing
