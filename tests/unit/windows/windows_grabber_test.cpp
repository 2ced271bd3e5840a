#include "windows/windows_grabber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "support/eventually.h"
#include "unit/windows/windows_probe_fixture.h"
#include "windows/wide_text.h"

namespace zt::testing {
namespace {

using WindowsGrabber = windows_probe_test;

const std::string program_name = "zentlow-windows-test-window.exe";
// From the program's version resource; its file version is 9.8.7.6.
const std::string program_product_version = "4.3.2.1";

// Windows paths compare without regard to letter case.
std::string lower_case(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST_F(WindowsGrabber, FollowsTheWindowInFrontToItsProcess) {
  // Each program stays while the next one comes to the front.
  std::vector<std::unique_ptr<windows_test_window_program>> programs;
  for (const std::string title : {"Notes - Editor", "Song - Player"}) {
    programs.push_back(start_in_front({"--window", title}));
    EXPECT_EQ(probe->get_process_id(), pid_of(*programs.back()));
    EXPECT_EQ(probe->get_process_name(), program_name);
    EXPECT_EQ(probe->get_process_name_wmi("ignored"), program_name);
    EXPECT_EQ(lower_case(probe->get_process_filename()), lower_case(windows_test_window_program::path()));
    EXPECT_EQ(probe->get_version(false), program_product_version);
    EXPECT_EQ(probe->get_window_title(), title);
  }
}

TEST_F(WindowsGrabber, FollowsTheFrontAcrossWindowsOfOneProgram) {
  const auto program = start_in_front({"--window", "Notes - Editor", "--window", "Song - Player", "--front",
                                       "Notes - Editor@0.3", "--front", "Song - Player@0.6"});
  for (const std::string title : {"Notes - Editor", "Song - Player"}) {
    ASSERT_TRUE(program->wait_for_line("front " + title)) << program->output();
    EXPECT_TRUE(eventually([&] { return probe->get_window_title() == title; })) << probe->get_window_title();
    EXPECT_EQ(probe->get_process_id(), pid_of(*program));
  }
}

TEST_F(WindowsGrabber, ReadsEachFormOfTitle) {
  const std::string long_title(1100, 'x');
  struct title_case {
    std::string shown;
    std::string reported;
  };
  const title_case cases[] = {
      {"Grüße — ✓ draft.txt", "Grüße — ✓ draft.txt"},  // beyond Latin-1, in UTF-8
      {"", ""},                                        // a window without a title
      {long_title, long_title.substr(0, 1023)},        // cut to the probe's 1023 characters
  };
  for (const title_case& title : cases) {
    const auto program = start_in_front({"--window", title.shown});
    EXPECT_EQ(probe->get_window_title(), title.reported) << title.shown.size() << " characters";
  }
}

TEST_F(WindowsGrabber, SeesARetitledWindowAtTheNextQuestion) {
  const auto program = start_in_front({"--window", "Draft", "--retitle", "Draft=Draft (saved)@0.2"});
  ASSERT_TRUE(program->wait_for_line("retitled Draft (saved)")) << program->output();
  EXPECT_EQ(probe->get_window_title(), "Draft (saved)");
}

TEST_F(WindowsGrabber, AModalDialogStandsForTheWindowItDisables) {
  struct dialog_case {
    const char* option;
    const char* reported;
  };
  const dialog_case cases[] = {{"--modal", "Report.odt"}, {"--tool", "Find and Replace"}};
  for (const dialog_case& dialog : cases) {
    const auto program = start_in_front({dialog.option, "Report.odt=Find and Replace"});
    EXPECT_TRUE(eventually([&] { return probe->get_window_title() == dialog.reported; }))
        << dialog.option << ": " << probe->get_window_title();
  }
}

// Hosts that show other programs' windows (UWP apps, Android apps) are not what the user works
// with: the program whose window they host is.
TEST_F(WindowsGrabber, AHostedWindowCountsAsItsOwnProgram) {
  struct host_case {
    const char* file_name;
    bool hosts;
  };
  const host_case cases[] = {
      {"ApplicationFrameHost.exe", true},
      {"WsaHost.EXE", true},  // in any letter case
      {"FrameHost.exe", false},
  };
  for (const host_case& host_program : cases) {
    const test_window_program_copy copy(host_program.file_name);
    ASSERT_FALSE(copy.path().empty()) << host_program.file_name;
    const auto host = start_in_front({"--window", "Calculator"}, copy.path());
    const std::string host_window = host->line_after("window ").substr(0, host->line_after("window ").find(' '));
    windows_test_window_program hosted({"--child-of", host_window});
    ASSERT_TRUE(hosted.started() && !hosted.line_after("child ").empty()) << hosted.output();
    const std::string expected = pid_of(host_program.hosts ? hosted : *host);
    EXPECT_TRUE(eventually([&] { return probe->get_process_id() == expected; }))
        << host_program.file_name << ": " << probe->get_process_id() << " instead of " << expected;
  }
}

TEST_F(WindowsGrabber, ReportsItsOwnVersionNotTheOneInFront) {
  const auto program = start_in_front({"--window", "Versioned"});
  EXPECT_EQ(probe->get_version(false), program_product_version);
  // The test program carries the program's resources, its version among them.
  EXPECT_EQ(probe->get_version(true), ZENTLOW_VERSION);
}

TEST_F(WindowsGrabber, DescribesTheMachine) {
  wchar_t user[257] = {};
  DWORD user_length = 257;
  ASSERT_TRUE(GetUserNameW(user, &user_length));
  EXPECT_EQ(probe->get_user_name(), to_utf8(user));

  const std::string computer = probe->get_computer_name();
  EXPECT_FALSE(computer.empty());
  EXPECT_LE(computer.size(), 15U) << computer;

  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  using rtl_get_version = LONG(WINAPI*)(OSVERSIONINFOW*);
  // Through a generic function pointer: a FARPROC does not convert to the real type directly.
  const auto get_version = reinterpret_cast<rtl_get_version>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  ASSERT_NE(get_version, nullptr);
  get_version(&version);
  EXPECT_EQ(probe->get_os_version(), std::to_string(version.dwMajorVersion) + "." +
                                         std::to_string(version.dwMinorVersion) + "." +
                                         std::to_string(version.dwBuildNumber));
  for (const std::string& fact : {probe->get_manufacturer(), probe->get_model(), probe->get_system_type()}) {
    EXPECT_FALSE(fact.empty());
  }
}

}  // namespace
}  // namespace zt::testing
