#include <windows.h>

#include <gtest/gtest.h>

#include <typeinfo>

#include "lifecycle/crash_reporting.h"
#include "support/log_entries.h"
#include "windows/sentry_library.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

std::string system_library(const std::string& name) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return to_utf8(std::wstring(folder, length)) + "\\" + name;
}

TEST(WindowsCrashReporting, AMissingLibraryLeavesReportingOff) {
  EXPECT_EQ(sentry_library::load("C:\\no such folder\\sentry.dll"), nullptr);
  EXPECT_TRUE(testing::debug_log_mentions("[crash_reporting] C:\\no such folder\\sentry.dll not loaded, crash "
                                          "reporting off. Error: "));
}

TEST(WindowsCrashReporting, ALibraryWithoutTheFunctionsLeavesReportingOff) {
  const std::string other = system_library("kernel32.dll");
  EXPECT_EQ(sentry_library::load(other), nullptr);
  EXPECT_TRUE(testing::debug_log_mentions("[crash_reporting] " + other +
                                          " has no sentry_options_new, crash reporting off."));
}

// The test program has no sentry.dll beside it.
TEST(WindowsCrashReporting, WithoutTheLibraryBesideTheProgramNothingIsReported) {
  const std::unique_ptr<crash_reporting> reporting = platform::start_crash_reporting();
  ASSERT_NE(reporting, nullptr);
  EXPECT_EQ(typeid(*reporting), typeid(crash_reporting));
  EXPECT_TRUE(testing::debug_log_mentions("/sentry.dll not loaded, crash reporting off."));
}

}  // namespace
}  // namespace zt
