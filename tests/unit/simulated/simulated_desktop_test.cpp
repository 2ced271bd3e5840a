/*
 * Checks simulated_desktop, whose foreground window, idle time and display state follow a scenario
 * timeline or direct calls. The state is read through the grabber the desktop creates and through
 * the desktop's own idle_seconds and display_off. The fixture installs a manual clock for each
 * test, so time passes only when advance_to moves it. A grabber made before a later show or
 * retitle still reports the new window, so it reads the desktop's current state rather than a
 * copy.
 */
#include "simulated/simulated_desktop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "config/config.h"
#include "support/manual_clock.h"
#include "version/program_version.h"

namespace zt {
namespace {

simulated_window window(std::int64_t pid, const std::string& process, const std::string& title) {
  simulated_window made;
  made.pid = pid;
  made.process = process;
  made.title = title;
  return made;
}

scenario_step step_at(double at) {
  scenario_step step;
  step.at = at;
  return step;
}

class SimulatedDesktop : public ::testing::Test {
 protected:
  // Moves the clock on to `second` seconds after the desktop was made.
  void advance_to(double second) {
    // Converts to clock ticks and moves the clock by the gap since the previous target, so tables
    // below list their times in rising order; going from 10 to 40.5 seconds moves 30.5 seconds'
    // worth of ticks.
    const duration target = std::llround(second * ticks_per_second);
    clock_.advance(target - elapsed_);
    elapsed_ = target;
  }

  config& settings_ = config::instance();
  testing::manual_clock clock_{0};
  // Declared after clock_, so it is built once the clock exists and torn down before it.
  testing::scoped_clock installed_{clock_};
  duration elapsed_ = 0;
};

TEST_F(SimulatedDesktop, FollowsTheScenarioSecondBySecondUntilItsEnd) {
  scenario timeline;
  timeline.steps.push_back(step_at(0));
  timeline.steps.back().foreground = window(1, "a.exe", "A");
  timeline.steps.push_back(step_at(10));
  // Away from second 10 for 100 seconds: idle counts up from there and reaches 30.5 at second
  // 40.5.
  timeline.steps.back().away = 100;
  timeline.steps.push_back(step_at(50));
  timeline.steps.back().foreground = window(2, "b.exe", "B");  // input: the away time ends
  timeline.steps.push_back(step_at(60));
  // Away for 30 seconds from second 60: idle is 5 at 65 and 15 at 75, then back to 0 at 90 when
  // the 30 seconds run out.
  timeline.steps.back().away = 30;
  timeline.steps.push_back(step_at(70));
  timeline.steps.back().title = "B*";  // not input
  timeline.steps.push_back(step_at(100));
  // The display is off at 100 and back on at 120, where a long away starts, so idle is 10 at 130.
  timeline.steps.back().display_off = true;
  timeline.steps.push_back(step_at(120));
  timeline.steps.back().display_off = false;
  timeline.steps.back().away = 1000;
  timeline.steps.push_back(step_at(250));
  timeline.steps.back().foreground = window(3, "c.exe", "C");  // after the end: never shown
  // Time stops at second 200, so at 300 idle is 200 - 120 = 80 and the step at 250 never applies.
  timeline.end = 200;
  auto desktop = std::make_shared<simulated_desktop>(timeline);
  const auto probe = desktop->create_grabber(settings_);

  const struct {
    double second;
    const char* pid;
    const char* title;
    double idle;
    bool display_off;
  } expected[] = {
      {0, "1", "A", 0, false},       {10, "1", "A", 0, false},    {40.5, "1", "A", 30.5, false},
      {49.9, "1", "A", 39.9, false}, {50, "2", "B", 0, false},    {65, "2", "B", 5, false},
      {75, "2", "B*", 15, false},    {90, "2", "B*", 0, false},   {100, "2", "B*", 0, true},
      {130, "2", "B*", 10, false},   {300, "2", "B*", 80, false},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.second);
    advance_to(e.second);
    EXPECT_EQ(probe->get_process_id(), e.pid);
    EXPECT_EQ(probe->get_window_title(), e.title);
    EXPECT_NEAR(desktop->idle_seconds(), e.idle, 1e-6);
    EXPECT_EQ(desktop->display_off(), e.display_off);
  }
}

TEST_F(SimulatedDesktop, TestsCanDriveItDirectly) {
  auto desktop = std::make_shared<simulated_desktop>();
  const auto probe = desktop->create_grabber(settings_);
  // A desktop made without a scenario starts with no window: pid "0", empty names, no idle time
  // and the display on.
  EXPECT_EQ(probe->get_process_id(), "0");
  EXPECT_EQ(probe->get_process_name(), "");
  EXPECT_EQ(probe->get_window_title(), "");
  EXPECT_EQ(desktop->idle_seconds(), 0);
  EXPECT_FALSE(desktop->display_off());

  desktop->show(window(5, "code.exe", "main.cpp"));
  // Going away at second 0 makes idle grow with the clock, reaching 20 at second 20.
  desktop->go_away(50);
  advance_to(20);
  EXPECT_EQ(probe->get_process_id(), "5");
  EXPECT_EQ(desktop->idle_seconds(), 20);
  // A new title is not input, so idle keeps growing to 25.
  desktop->retitle("main.cpp*");
  advance_to(25);
  EXPECT_EQ(probe->get_window_title(), "main.cpp*");
  EXPECT_EQ(desktop->idle_seconds(), 25);
  // Showing a window counts as input and drops idle to 0 at once; with no new away it is still 0
  // at 100.
  desktop->show(window(6, "bash", "~"));
  EXPECT_EQ(desktop->idle_seconds(), 0);
  advance_to(100);
  EXPECT_EQ(desktop->idle_seconds(), 0);
  desktop->set_display_off(true);
  EXPECT_TRUE(desktop->display_off());
}

TEST_F(SimulatedDesktop, TheProbeReportsTheWindowAndTheMachine) {
  auto desktop = std::make_shared<simulated_desktop>();
  // Fields in order: user, computer, manufacturer, system type, model, OS version.
  desktop->set_machine({"ann", "ANN-PC", "Lenovo", "x64-based PC", "ThinkPad T14", "10.0.19045"});
  simulated_window shown = window(4120, "firefox.exe", "Inbox");
  shown.path = "/usr/lib/firefox/firefox.exe";
  desktop->show(shown);
  const auto probe = desktop->create_grabber(settings_);

  EXPECT_EQ(probe->get_process_name(), "firefox.exe");
  // The argument plays no part; the answer is the same process name.
  EXPECT_EQ(probe->get_process_name_wmi("ignored"), "firefox.exe");
  EXPECT_EQ(probe->get_process_filename(), "/usr/lib/firefox/firefox.exe");
  EXPECT_EQ(probe->get_version(false), "2.0.0.0");  // no version: the default
  // With true the probe answers program_version, whatever the window carries.
  EXPECT_EQ(probe->get_version(true), program_version);
  shown.version = "121.0.1.0";
  // Showing the window again with a version changes what the earlier probe reports.
  desktop->show(shown);
  EXPECT_EQ(probe->get_version(false), "121.0.1.0");

  EXPECT_EQ(probe->get_user_name(), "ann");
  EXPECT_EQ(probe->get_computer_name(), "ANN-PC");
  EXPECT_EQ(probe->get_manufacturer(), "Lenovo");
  EXPECT_EQ(probe->get_system_type(), "x64-based PC");
  EXPECT_EQ(probe->get_model(), "ThinkPad T14");
  EXPECT_EQ(probe->get_os_version(), "10.0.19045");
}

TEST_F(SimulatedDesktop, AModalDialogReportsTheTitleOfTheWindowItDisables) {
  // The owner's title replaces the dialog's only when the owner is disabled and has a non-empty
  // title; otherwise the dialog's own title is reported.
  const struct {
    const char* name;
    const char* owner_title;
    bool owner_disabled;
    const char* reported;
  } cases[] = {
      {"modal dialog", "Report.docx - Word", true, "Report.docx - Word"},
      {"tool window of an enabled owner", "Report.docx - Word", false, "Find"},
      {"disabled owner without a title", "", true, "Find"},
  };
  auto desktop = std::make_shared<simulated_desktop>();
  const auto probe = desktop->create_grabber(settings_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    simulated_window dialog = window(77, "winword.exe", "Find");
    dialog.owner_title = c.owner_title;
    dialog.owner_disabled = c.owner_disabled;
    desktop->show(dialog);
    EXPECT_EQ(probe->get_window_title(), c.reported);
  }
}

}  // namespace
}  // namespace zt
