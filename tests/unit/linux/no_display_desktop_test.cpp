// A session without an X display records nothing: a signed-in scanner over the desktop it gets
// must not make one endless record of "nothing in front".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "linux/no_display_desktop.h"
#include "unit/capture/scanner_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using NoDisplayDesktop = scanner_test;

TEST_F(NoDisplayDesktop, ARecordingScannerRecordsNothingOverIt) {
  scanner_ = std::make_unique<scanner>(settings_, activities_, std::make_shared<no_display_desktop>());
  scan_until(600);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), IsEmpty());
}

// The same scans over the empty simulated desktop, which it replaced, do record.
TEST_F(NoDisplayDesktop, TheEmptySimulatedDesktopRecordsNothingInFront) {
  make_scanner();
  scan_until(600);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(record_line("Unknown process - 0", "", 1, 600)));
}

}  // namespace
}  // namespace zt::testing
