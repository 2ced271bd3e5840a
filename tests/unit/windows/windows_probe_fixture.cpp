#include "unit/windows/windows_probe_fixture.h"

#include "config/config.h"
#include "support/eventually.h"

namespace zt::testing {

void windows_probe_test::SetUp() {
  if (!desktop_shows_windows()) GTEST_SKIP() << "no desktop to show windows on";
  probe = desktop.create_grabber(config::instance());
}

std::unique_ptr<windows_test_window_program> windows_probe_test::start_in_front(
    const std::vector<std::string>& arguments, const std::string& program_path) {
  auto program = std::make_unique<windows_test_window_program>(arguments, program_path);
  EXPECT_TRUE(program->started()) << program->output();
  EXPECT_TRUE(eventually([&] { return probe->get_process_id() == pid_of(*program); }))
      << "in front: " << probe->get_process_id() << ", program: " << pid_of(*program);
  return program;
}

std::string windows_probe_test::pid_of(const windows_test_window_program& program) const {
  return std::to_string(program.process_id());
}

}  // namespace zt::testing
