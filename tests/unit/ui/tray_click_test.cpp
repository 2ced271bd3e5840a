/*
 * Checks tray_click_decision, which decides whether a click on the tray icon shows, hides or
 * restores the window. It takes a snapshot of the window's in-use state on mouse moves made while
 * no button is down. On button-up that earlier snapshot decides, or the state at the click if no
 * move was seen, and the decision is logged. balloon_click_action is the simpler rule for the
 * notification balloon.
 */
#include "ui/tray_click.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt {
namespace {

using testing::debug_log_has;

// One mouse event on the icon. `in_use`: for a move, the window's state then; for a button-up,
// its state at the click. `logged`: the decision's log line; empty when no toggle is logged.
struct mouse_step {
  // Selects which tray_click_decision method the step drives.
  enum { move, down, up } kind;
  bool in_use;
  bool minimised;
  tray_click_action expected;
  std::string logged;
};

// Moves and presses carry placeholder expectations; only a release's expected action and log line
// are checked.
mouse_step hover(bool in_use) { return {mouse_step::move, in_use, false, tray_click_action::show, ""}; }
mouse_step press() { return {mouse_step::down, false, false, tray_click_action::show, ""}; }
mouse_step release(bool now_in_use, tray_click_action expected, std::string logged, bool minimised = false) {
  return {mouse_step::up, now_in_use, minimised, expected, std::move(logged)};
}

// Each decision is logged with this exact prefix before its text.
std::string click_line(const std::string& decision) {
  return "64:[windows_ui:assistant]tray click: " + decision;
}

class TrayClick : public ::testing::Test {
 protected:
  // Enables error and user-interface logging so decision lines are recorded, then empties the log.
  void SetUp() override {
    config::instance().debug_log_level = log_level::errors | log_level::user_interface;
    reset_debug_log();
  }
};

// A press after a release with no new move reuses the state seen at that release, so two clicks in
// a row alternate between hide and show. A minimised window is restored with no log line, and the
// stored state is kept for the next click.
TEST_F(TrayClick, ClicksToggleTheWindowFromTheStateBeforeThePress) {
  using action = tray_click_action;
  const struct {
    const char* name;
    std::vector<mouse_step> steps;
  } cases[] = {
      {"in front: hide, then show",
       {hover(true), press(), release(false, action::hide, "before press in use, now not in use -> hide"),
        press(), release(false, action::show, "before press not in use, now not in use -> show")}},
      {"hidden: show, then hide",
       {hover(false), press(), release(true, action::show, "before press not in use, now in use -> show"),
        press(), release(true, action::hide, "before press in use, now in use -> hide")}},
      {"no hover seen: the state at the click decides",
       {press(), release(true, action::hide, "before press unknown, now in use -> hide")}},
      {"no hover seen, window away",
       {press(), release(false, action::show, "before press unknown, now not in use -> show")}},
      {"moves while the button is down are not snapshots",
       {hover(false), press(), hover(true),
        release(true, action::show, "before press not in use, now in use -> show")}},
      {"a move after a click takes a new snapshot",
       {hover(true), press(), release(false, action::hide, "before press in use, now not in use -> hide"),
        hover(true), press(), release(false, action::hide, "before press in use, now not in use -> hide")}},
      {"minimised: restore, and the toggle state is kept",
       {hover(true), press(), release(false, action::restore, "", true),
        press(), release(false, action::hide, "before press in use, now not in use -> hide")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty log and a fresh decision object. The log is emptied again
    // after each release, so the next check sees only its own line.
    reset_debug_log();
    tray_click_decision clicks;
    for (const mouse_step& step : c.steps) {
      switch (step.kind) {
        case mouse_step::move:
          clicks.on_mouse_move(step.in_use);
          break;
        case mouse_step::down:
          clicks.on_button_down();
          break;
        case mouse_step::up:
          EXPECT_EQ(clicks.on_button_up(step.minimised, step.in_use), step.expected);
          if (step.logged.empty()) {
            EXPECT_FALSE(testing::debug_log_mentions("tray click:"));
          } else {
            EXPECT_TRUE(debug_log_has(click_line(step.logged))) << step.logged;
          }
          reset_debug_log();
          break;
      }
    }
  }
}

// A minimised window is restored and any other is shown, with no snapshot involved.
TEST(BalloonClick, RestoresAMinimisedWindowAndOtherwiseShowsIt) {
  EXPECT_EQ(balloon_click_action(true), tray_click_action::restore);
  EXPECT_EQ(balloon_click_action(false), tray_click_action::show);
}

}  // namespace
}  // namespace zt
