/*
 * Checks that watch_termination_signals makes a hidden top-level window in this process and turns
 * close and session-end messages into quit requests, which the fixture counts in requests_.
 * termination_window finds that window by its process and class name. Each test gets a fresh
 * watcher, and resetting signals_ ends it.
 */
#include "lifecycle/termination_signals.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "support/eventually.h"
#include "windows/process_start_windows.h"
#include "windows/termination_window.h"

namespace zt {
namespace {

// The hidden termination window of this process, if there is one.
HWND termination_window() {
  struct search {
    HWND found = nullptr;
  } result;
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t class_name[64] = {};
        GetClassNameW(window, class_name, 64);
        // Windows of other processes or classes are skipped; returning FALSE on the first match
        // stops the enumeration.
        if (process != GetCurrentProcessId() || std::wstring(class_name) != termination_window_class) return TRUE;
        reinterpret_cast<search*>(context)->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&result));
  return result.found;
}

class WindowsTermination : public ::testing::Test {
 protected:
  std::atomic<int> requests_{0};
  std::unique_ptr<termination_signals> signals_ = watch_termination_signals([this] { ++requests_; });
};

TEST_F(WindowsTermination, TheWindowIsHiddenAndTopLevel) {
  const HWND window = termination_window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
}

TEST_F(WindowsTermination, CloseAsksToQuitAndKeepsTheWindow) {
  const HWND window = termination_window();
  ASSERT_NE(window, nullptr);
  // SendMessageW returns only after the window has handled the message, so the count can be
  // checked at once.
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(requests_, 1);
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(requests_, 2);
  // Closing does not destroy the window; each WM_CLOSE adds one request.
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(WindowsTermination, TaskkillWithoutForceAsksToQuit) {
  ASSERT_NE(termination_window(), nullptr);
  // taskkill without /F asks the process's windows to close, so the request arrives some time
  // later.
  const process_start started = start_windows_process("taskkill.exe /PID " + std::to_string(GetCurrentProcessId()));
  ASSERT_TRUE(started.started) << started.error;
  EXPECT_TRUE(testing::eventually([&] { return requests_ > 0; }));
}

TEST_F(WindowsTermination, TheSessionEndingQuitsAndWaitsForTheShutdown) {
  const HWND window = termination_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_EQ(requests_, 0) << "the session may still go on";
  SendMessageW(window, WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(requests_, 0) << "the session goes on";

  // Sent from another thread because the window does not answer until the watcher is destroyed,
  // which the steps below check.
  std::future<void> answered = std::async(std::launch::async, [window] { SendMessageW(window, WM_ENDSESSION, TRUE, 0); });
  ASSERT_TRUE(testing::eventually([&] { return requests_ == 1; }));
  // No answer within 200 ms after the request counts as the handler still waiting.
  EXPECT_EQ(answered.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "answered before the shutdown wrote the records";
  signals_.reset();  // the shutdown is done
  EXPECT_TRUE(testing::eventually(
      [&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
}

TEST_F(WindowsTermination, TheWindowGoesWithTheWatcher) {
  const HWND window = termination_window();
  ASSERT_NE(window, nullptr);
  signals_.reset();
  // Destroying the watcher destroys its window.
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace zt
