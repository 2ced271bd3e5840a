#pragma once
// The Windows test-window program (zentlow-windows-test-window.exe, beside the test binary)
// as a child of the test: started with its options, its output read line by line, ended with
// the test.

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "windows/unique_handle.h"

namespace zt::testing {

// The folder of the test program, where the build puts the test programs of ours (with a
// trailing backslash).
std::wstring folder_of_this_program();

// Whether this session can show windows at all (Wine without an X display cannot): tests that
// need a desktop are skipped without one.
bool desktop_shows_windows();

class windows_test_window_program {
 public:
  // Starts the program (or a copy of it at `program`) with `arguments` (UTF-8) and waits, at
  // most ten seconds, for its "ready" line. Check started() before using it.
  explicit windows_test_window_program(const std::vector<std::string>& arguments, const std::string& program = path());
  // Closes its input, which ends it; terminates it if it has not ended within five seconds.
  ~windows_test_window_program();
  windows_test_window_program(const windows_test_window_program&) = delete;
  windows_test_window_program& operator=(const windows_test_window_program&) = delete;

  // Whether it runs and has shown its windows; otherwise what it printed is in output().
  bool started() const { return ready_; }
  DWORD process_id() const { return process_id_; }
  // The lines it has printed so far, joined by line feeds.
  std::string output();
  // The rest of the first line that began with `prefix`; empty when none did.
  std::string line_after(const std::string& prefix);
  // Waits for the line `line`, at most `limit`.
  bool wait_for_line(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(10));
  // Stops it at once, as if it crashed.
  void kill();

  // The program's full path (UTF-8).
  static std::string path();

 private:
  void read_output();

  unique_handle process_;
  unique_handle input_;
  unique_handle output_;
  DWORD process_id_ = 0;
  bool ready_ = false;
  std::mutex mutex_;
  std::condition_variable line_arrived_;
  std::vector<std::string> lines_;
  std::thread reader_;
};

// A copy of the test-window program under another file name (as programs the probe treats
// specially are named), in a folder of its own; removed with the object. End the programs
// started from it first.
class test_window_program_copy {
 public:
  explicit test_window_program_copy(const std::string& file_name);
  ~test_window_program_copy();
  test_window_program_copy(const test_window_program_copy&) = delete;
  test_window_program_copy& operator=(const test_window_program_copy&) = delete;

  // Empty when the copy failed.
  const std::string& path() const { return path_; }

 private:
  std::wstring folder_;
  std::string path_;
};

}  // namespace zt::testing
