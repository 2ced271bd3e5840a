#include "windows/windows_process_executable.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "unit/windows/windows_test_window_program.h"
#include "windows/unique_handle.h"
#include "windows/wide_text.h"

namespace zt::testing {
namespace {

class WindowsGrabberProcessFacts : public ::testing::Test {
 protected:
  void SetUp() override {
    config::instance().debug_log_level = log_level::errors | log_level::debug | log_level::user4;
    reset_debug_log();
  }
  void TearDown() override { config::instance().debug_log_level = log_level::errors; }
};

TEST_F(WindowsGrabberProcessFacts, AnEndedProcessHasNoExecutable) {
  windows_test_window_program program({"--window", "Short-lived"});
  ASSERT_TRUE(program.started()) << program.output();
  program.kill();
  // Opened or not (a handle to it keeps it known), it has no name any more.
  EXPECT_EQ(process_executable(program.process_id(), false).value_or(""), "");
  EXPECT_EQ(process_executable(program.process_id(), true).value_or(""), "");
}

// Elevated processes cannot be opened either; none is named, not even by the management service.
TEST_F(WindowsGrabberProcessFacts, AProcessThatCannotBeOpenedHasNoExecutable) {
  const DWORD no_process = 0xFFFFFFFC;
  EXPECT_EQ(process_executable(no_process, false), std::nullopt);
  EXPECT_EQ(process_executable(no_process, true), std::nullopt);
  EXPECT_FALSE(debug_log_mentions("get_process_name_or_filename_wmi"));
}

// A process created suspended has not loaded its module list yet: only the management service
// knows its name.
TEST_F(WindowsGrabberProcessFacts, AProcessWhoseModulesCannotBeReadIsNamedByTheManagementService) {
  std::wstring command_line = L"\"" + to_wide(windows_test_window_program::path()) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, &started));
  const unique_handle process(started.hProcess);
  const unique_handle thread(started.hThread);

  EXPECT_EQ(process_executable(started.dwProcessId, false).value_or("(not opened)"), "zentlow-windows-test-window.exe");
  EXPECT_TRUE(
      debug_log_has("32768:[windows_grabber]:get_process_name_or_filename_wmi zentlow-windows-test-window.exe"));

  TerminateProcess(process.get(), 1);
  WaitForSingleObject(process.get(), 5000);
}

TEST_F(WindowsGrabberProcessFacts, ReadsARunningProcessFromItsModules) {
  const std::string this_program = process_executable(GetCurrentProcessId(), true).value_or("");
  EXPECT_NE(this_program.find(":\\"), std::string::npos) << this_program;
  EXPECT_EQ(this_program.substr(this_program.find_last_of('\\') + 1),
            process_executable(GetCurrentProcessId(), false).value_or(""));
  EXPECT_TRUE(
      debug_log_has("16:[windows_grabber:get_process_name_or_filename]GetModuleFileNameEx result = " + this_program));
}

}  // namespace
}  // namespace zt::testing
