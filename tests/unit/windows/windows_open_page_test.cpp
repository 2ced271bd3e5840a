#include "windows/windows_open_page.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "unit/windows/stub_browser.h"
#include "windows/windows_desktop.h"
#include "windows/windows_error_text.h"

namespace zt::testing {
namespace {

constexpr const char* page = "https://www.zentlow.com/quickhelp?support_info=x&src=client";

std::string described(const shell_request& request) {
  const auto or_null = [](const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "null"; };
  return or_null(request.verb) + " " + request.file + " " + or_null(request.parameters);
}

// The log's entries with the line break that ends the system's error texts taken off (the log
// writes it escaped).
std::vector<std::string> log_entries_without_line_ends() {
  std::vector<std::string> entries = debug_log_entries();
  for (std::string& entry : entries) {
    if (entry.size() >= 2 && entry.compare(entry.size() - 2, 2, "\\r") == 0) entry.resize(entry.size() - 2);
  }
  return entries;
}

std::string without_line_end(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class WindowsOpenPage : public ::testing::Test {
 protected:
  WindowsOpenPage() {
    config::instance().debug_log_level = log_level::errors | log_level::warnings | log_level::debug;
    reset_debug_log();
  }
  ~WindowsOpenPage() override { config::instance().debug_log_level = log_level::errors; }
};

// A shell that refuses the first `refusals` requests with "file not found" and notes them all.
struct refusing_shell {
  int refusals;
  std::vector<std::string> requests;
  shell_result operator()(const shell_request& request) {
    requests.push_back(described(request));
    return static_cast<int>(requests.size()) <= refusals ? shell_result{SE_ERR_FNF, ERROR_FILE_NOT_FOUND}
                                                         : shell_result{42, 0};
  }
};

TEST_F(WindowsOpenPage, EachRefusedWayIsLoggedAndTheNextIsTried) {
  const std::vector<std::pair<std::string, std::string>> ways = {
      {"open with empty param", std::string("\"open\" ") + page + " \"\""},
      {"open with null param", std::string("\"open\" ") + page + " null"},
      {"rundll32 with empty param", std::string("\"open\" rundll32.exe \"url.dll,FileProtocolHandler ") + page + "\""},
      {"null with empty param", std::string("null ") + page + " \"\""},
      {"null with null param", std::string("null ") + page + " null"},
  };
  const std::string subject = std::string("20:[windows_ui:ux_open_url]url = ") + page;
  for (int refusals = 0; refusals <= 5; ++refusals) {
    SCOPED_TRACE(std::to_string(refusals) + " refusals");
    reset_debug_log();
    refusing_shell shell{refusals, {}};
    EXPECT_EQ(open_page(page, std::ref(shell)), refusals < 5);

    std::vector<std::string> expected_requests;
    std::vector<std::string> expected_log = {"20:[windows_ui:ux_open_url] coinitialize succeeded"};
    for (int way = 0; way < std::min(refusals + 1, 5); ++way) {
      expected_requests.push_back(ways[way].second);
      if (way < refusals) {
        expected_log.push_back(subject + "   failed with:");
        expected_log.push_back("20:\tShellExecute return = 2");
        expected_log.push_back("20:\tGetLastErrorAsString() = " + without_line_end(windows_error_text(ERROR_FILE_NOT_FOUND)));
        expected_log.push_back("20:\tAttempting: " + ways[way].first);
      } else {
        expected_log.push_back(subject + "   success with attempt : " + ways[way].first);
      }
    }
    EXPECT_EQ(shell.requests, expected_requests);
    EXPECT_EQ(log_entries_without_line_ends(), expected_log);
  }
}

TEST_F(WindowsOpenPage, ExplorerGetsTheFolderWithBackslashes) {
  std::vector<std::string> requests;
  open_folder_in_explorer("C:/users/me/AppData/Local/Zentlow.com", [&](const shell_request& request) {
    requests.push_back(described(request));
    return shell_result{42, 0};
  });
  EXPECT_EQ(requests, std::vector<std::string>{"\"open\" explorer.exe \"C:\\users\\me\\AppData\\Local\\Zentlow.com\""});
}

// Through the desktop, as the scanning thread opens the page of a blocked application: off the
// main thread, into the browser the user's association names.
TEST_F(WindowsOpenPage, TheDesktopHandsTheAddressToTheBrowserFromAnyThread) {
  const stub_browser browser;
  ASSERT_TRUE(browser.ready());
  bool opened = false;
  std::thread scanning_thread([&] { opened = windows_desktop().open_url(page); });
  scanning_thread.join();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(debug_log_has(std::string("20:[windows_ui:ux_open_url]url = ") + page +
                            "   success with attempt : open with empty param"));
  EXPECT_TRUE(eventually([&] { return !browser.addresses().empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(browser.addresses(), std::vector<std::string>{page});
}

// A shell that refuses the address itself in this process (as a broken association does) still
// reaches the browser through rundll32's protocol handler.
TEST_F(WindowsOpenPage, WhenTheShellRefusesTheAddressRundll32HandsItOn) {
  const stub_browser browser;
  ASSERT_TRUE(browser.ready());
  std::vector<std::string> refused;
  const auto refusing_the_address = [&](const shell_request& request) {
    if (request.file != page) return shell_execute(request);
    refused.push_back(described(request));
    return shell_result{SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION};
  };
  EXPECT_TRUE(open_page(page, refusing_the_address));
  EXPECT_EQ(refused.size(), 2u);
  EXPECT_TRUE(debug_log_has("20:\tShellExecute return = " + std::to_string(SE_ERR_NOASSOC)));
  EXPECT_TRUE(debug_log_has(std::string("20:[windows_ui:ux_open_url]url = ") + page +
                            "   success with attempt : rundll32 with empty param"));
  EXPECT_TRUE(eventually([&] { return !browser.addresses().empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(browser.addresses(), std::vector<std::string>{page});
}

}  // namespace
}  // namespace zt::testing
