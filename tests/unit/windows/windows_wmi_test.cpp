/*
 * Tests query_wmi, which runs a WMI query and returns one named property as text, or an empty
 * string when no text can be read. The fixture enables warnings as well as errors and clears the
 * debug log before each test, so debug_log_has sees only that test's entries. Tear-down restores
 * errors-only logging. The cases cover a readable property, several failing queries and a thread
 * already in another COM apartment.
 */
#include "windows/windows_wmi.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>
#include <thread>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt::testing {
namespace {

class WindowsGrabberWmi : public ::testing::Test {
 protected:
  void SetUp() override {
    config::instance().debug_log_level = log_level::errors | log_level::warnings;
    reset_debug_log();
  }
  void TearDown() override { config::instance().debug_log_level = log_level::errors; }
};

TEST_F(WindowsGrabberWmi, AnswersWithTheTextOfAProperty) {
  EXPECT_FALSE(query_wmi("SELECT * FROM Win32_OperatingSystem", "version").empty());
  // Property names are not case-sensitive.
  EXPECT_EQ(query_wmi("SELECT * FROM Win32_OperatingSystem", "Version"),
            query_wmi("SELECT * FROM Win32_OperatingSystem", "version"));
}

TEST_F(WindowsGrabberWmi, AnswersNothingWhereNoTextCanBeRead) {
  struct failing_query {
    const char* query;
    const char* property;
    const char* logged;  // null: nothing to log
  };
  const failing_query cases[] = {
      {"SELECT * FROM Win32_OperatingSystem", "no_such_property",
       "2:[windows_grabber::pclsObj->Get]Query for processes failed. hres: -2147217406"},
      {"SELECT * FROM Win32_OperatingSystem", "OSType", nullptr},                   // a number, not text
      {"SELECT * FROM Win32_Process WHERE ProcessID=4294967295", "name", nullptr},  // no such process
      {"SELECT * FROM No_Such_Class", "name", nullptr},
  };
  for (const failing_query& failing : cases) {
    // The streamed query and property name identify which case failed in the test output.
    EXPECT_EQ(query_wmi(failing.query, failing.property), "") << failing.query << " " << failing.property;
    // Only cases with a logged message check the debug log; the others check just the empty
    // answer.
    if (failing.logged) {
      EXPECT_TRUE(debug_log_has(failing.logged)) << failing.logged;
    }
  }
}

// A thread already in the multi-threaded apartment cannot enter the apartment the queries use.
TEST_F(WindowsGrabberWmi, AnswersNothingOnAThreadOfAnotherApartment) {
  std::string answer = "not asked";
  std::thread([&answer] {
    // Joining the multi-threaded apartment first makes the COM initialization inside query_wmi
    // fail with RPC_E_CHANGED_MODE. CoUninitialize runs only if this join succeeded, which keeps
    // the calls balanced.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    answer = query_wmi("SELECT * FROM Win32_OperatingSystem", "version");
    if (SUCCEEDED(joined)) CoUninitialize();
  }).join();
  EXPECT_EQ(answer, "");
  // The expected text shows the HRESULT cast to a signed long, so failure codes appear as negative
  // numbers.
  EXPECT_TRUE(debug_log_has("4:[windows_grabber]Failed to initialize COM library. Error code = " +
                            std::to_string(static_cast<long>(RPC_E_CHANGED_MODE))));
}

}  // namespace
}  // namespace zt::testing
