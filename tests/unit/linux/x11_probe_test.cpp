#include "linux/x11_grabber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "linux/nobody_at_the_screen.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "unit/linux/x11_fixture.h"

namespace zt::testing {
namespace {

using X11Probe = x11_test;

std::string pid_of(const x11_test_window& window) { return std::to_string(window.program->pid()); }

TEST_F(X11Probe, NothingIsInFrontBeforeAWindowIs) {
  EXPECT_EQ(probe->get_process_id(), "0");
  EXPECT_EQ(probe->get_process_name(), "");
  EXPECT_EQ(probe->get_process_filename(), "");
  EXPECT_EQ(probe->get_window_title(), "");
}

TEST_F(X11Probe, FollowsTheWindowInFrontToItsProcess) {
  const x11_test_window editor = session->open_window("Notes - Editor");
  const x11_test_window player = session->open_window("Song - Player");
  const std::string program = std::filesystem::canonical(x11_session::window_program()).string();

  for (const x11_test_window* window : {&editor, &player, &editor}) {
    session->activate(window->id);
    // The first question after a switch already has the new window's answer.
    EXPECT_EQ(probe->get_process_id(), pid_of(*window)) << window->id;
    EXPECT_EQ(probe->get_process_filename(), program);
    EXPECT_EQ(probe->get_process_name(), std::filesystem::path(program).filename().string());
    EXPECT_EQ(probe->get_process_name_wmi(""), probe->get_process_name());
    EXPECT_EQ(probe->get_window_title(), window == &editor ? "Notes - Editor" : "Song - Player");
    EXPECT_EQ(probe->get_version(false), unknown_version);
  }
}

TEST_F(X11Probe, ReadsEachFormOfTitle) {
  struct title_case {
    const char* command;
    const char* title;
  };
  const title_case cases[] = {
      {"title", "Grüße — ✓ draft.txt"},  // _NET_WM_NAME in UTF-8
      {"legacy", "Café crème"},           // only WM_NAME, in Latin-1
      {"title", ""},                       // no title at all
  };
  const x11_test_window window = session->open_window("first");
  session->activate(window.id);
  ASSERT_TRUE(eventually([&] { return probe->get_window_title() == "first"; }));
  for (const title_case& form : cases) {
    window.program->send_line(std::string(form.command) + " " + form.title);
    ASSERT_EQ(window.program->read_line(), "ok") << form.command;
    EXPECT_EQ(probe->get_window_title(), form.title) << form.command;
  }
}

TEST_F(X11Probe, AModalDialogStandsForTheWindowItBlocks) {
  struct dialog_case {
    const char* kind;
    const char* reported;
  };
  const dialog_case cases[] = {{"modal", "Report.odt"}, {"tool", "Find and Replace"}};
  for (const dialog_case& dialog : cases) {
    const x11_test_window window = session->open_window("Report.odt");
    window.program->send_line(std::string(dialog.kind) + " Find and Replace");
    const std::string line = window.program->read_line();
    ASSERT_EQ(line.rfind("window ", 0), 0U) << line;
    session->activate(line.substr(std::strlen("window ")));
    EXPECT_TRUE(eventually([&] { return probe->get_window_title() == dialog.reported; }))
        << dialog.kind << ": " << probe->get_window_title();
    EXPECT_EQ(probe->get_process_id(), pid_of(window)) << dialog.kind;
  }
}

// A scan asks for the process and then the title: both come in one round trip. The title read
// with the process answers only the title question right after it.
TEST_F(X11Probe, ASteadyWindowsProcessAndTitleCostOneRoundTrip) {
  const x11_test_window window = session->open_window("steady");
  session->activate(window.id);
  ASSERT_TRUE(eventually([&] { return probe->get_process_id() == pid_of(window); }));
  probe->get_window_title();
  const std::uint64_t before = connection->round_trips();
  EXPECT_EQ(probe->get_process_id(), pid_of(window));
  EXPECT_EQ(probe->get_window_title(), "steady");
  EXPECT_EQ(connection->round_trips() - before, 1U);

  window.program->send_line("title changed");
  ASSERT_EQ(window.program->read_line(), "ok");
  EXPECT_EQ(probe->get_window_title(), "changed");
  EXPECT_EQ(connection->round_trips() - before, 2U);
  EXPECT_EQ(probe->get_process_id(), pid_of(window));
  window.program->send_line("title again");
  ASSERT_EQ(window.program->read_line(), "ok");
  EXPECT_TRUE(eventually([&] {
    probe->get_process_id();
    return probe->get_window_title() == "again";
  }));
}

TEST_F(X11Probe, AServerThatGoesAwayLeavesNothingInFrontAndNobodyAtTheScreenAndIsLoggedOnce) {
  const x11_test_window window = session->open_window("Last words");
  session->activate(window.id);
  ASSERT_TRUE(eventually([&] { return probe->get_process_id() == pid_of(window); }));
  session->kill_server();

  for (int scan = 0; scan < 3; ++scan) {
    EXPECT_EQ(probe->get_process_id(), "0");
    EXPECT_EQ(probe->get_process_name(), "");
    EXPECT_EQ(probe->get_window_title(), "");
    EXPECT_EQ(desktop->idle_seconds(), nobody_at_the_screen_idle_seconds);
    EXPECT_FALSE(desktop->display_off());
  }
  int loss_lines = 0;
  for (const std::string& entry : debug_log_entries()) {
    if (entry.find("[x11_connection] Lost the connection to the X server") != std::string::npos) ++loss_lines;
  }
  EXPECT_EQ(loss_lines, 1);
}

}  // namespace
}  // namespace zt::testing
