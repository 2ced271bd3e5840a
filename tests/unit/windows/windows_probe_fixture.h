#pragma once
// Tests of the Windows probe against windows of the test-window program: a Windows desktop, a
// probe of it, and the program started with the windows a test needs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/grabber.h"
#include "unit/windows/windows_test_window_program.h"
#include "windows/windows_desktop.h"

namespace zt::testing {

class windows_probe_test : public ::testing::Test {
 protected:
  void SetUp() override;

  // Starts the program (or its copy at `program`) with `arguments` and waits until its window
  // is the one in front.
  std::unique_ptr<windows_test_window_program> start_in_front(
      const std::vector<std::string>& arguments, const std::string& program = windows_test_window_program::path());
  std::string pid_of(const windows_test_window_program& program) const;

  windows_desktop desktop;
  std::unique_ptr<grabber> probe;
};

}  // namespace zt::testing
