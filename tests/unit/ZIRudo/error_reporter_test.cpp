// The error-condition reporter behind the value tree.

#include "ZIRudo/zt_error.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/ZIRudo/error_condition_capture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZIRudo::ReportErrorCondition;
using ZIRudo::SetErrorConditionPresenter;

// Passed as the file argument to every report, yet no expected message or standard-error line
// contains it, so neither the file nor the line reaches the presenter or the default output.
constexpr const char* kFile = "tests/unit/ZIRudo/error_reporter_test";

TEST(ErrorReporterTest, PassedConditionShowsNothing) {
  zt::testing::ErrorConditionCapture capture;
  // A false first argument means the condition held, so nothing is formatted or presented, even
  // though format arguments are given.
  ReportErrorCondition(false, kFile, __LINE__, "not shown %d", 1);
  EXPECT_THAT(capture.Take(), IsEmpty());
}

TEST(ErrorReporterTest, FailedConditionHandsTheFormattedMessageToThePresenter) {
  zt::testing::ErrorConditionCapture capture;
  // Formatting is printf-style: %d takes 5 and %s takes "string", and the trailing line feed is
  // passed on exactly as written.
  ReportErrorCondition(true, kFile, __LINE__, "Cannot convert this type(%d) to a %s.\n", 5, "string");
  ReportErrorCondition(true, kFile, __LINE__, "plain");
  EXPECT_THAT(capture.Take(), ElementsAre("Cannot convert this type(5) to a string.\n", "plain"));
}

TEST(ErrorReporterTest, MessagesAreCutTo4095Bytes) {
  zt::testing::ErrorConditionCapture capture;
  const std::string long_text(5000, 'x');
  ReportErrorCondition(true, kFile, __LINE__, "%s", long_text.c_str());
  const std::vector<std::string> messages = capture.Take();
  ASSERT_EQ(messages.size(), 1u);
  // The message is cut, not dropped: of the 5000 bytes, only the first 4095 arrive, in a single
  // call.
  EXPECT_EQ(messages[0], std::string(4095, 'x'));
}

TEST(ErrorReporterTest, DefaultPresenterWritesToStandardError) {
  // Whatever another test installed, the empty presenter stands for the default.
  const ZIRudo::ErrorConditionPresenter previous = SetErrorConditionPresenter(nullptr);
  ::testing::internal::CaptureStderr();
  ReportErrorCondition(true, kFile, __LINE__, "with line feed %d\n", 1);
  // The default output adds the "Error Condition Failed: " prefix and ends each message with
  // exactly one line feed: the first message keeps its own, and this one gets one added.
  ReportErrorCondition(true, kFile, __LINE__, "without line feed");
  ReportErrorCondition(false, kFile, __LINE__, "hidden");
  const std::string written = ::testing::internal::GetCapturedStderr();
  // Put back before the checks, so later tests see the presenter that was in place, whatever the
  // outcome here.
  SetErrorConditionPresenter(previous);
  EXPECT_EQ(written,
            "Error Condition Failed: with line feed 1\n"
            "Error Condition Failed: without line feed\n");
}

TEST(ErrorReporterTest, SetReturnsThePreviousPresenterSoItCanBeRestored) {
  std::vector<std::string> outer;
  const ZIRudo::ErrorConditionPresenter original =
      SetErrorConditionPresenter([&outer](const std::string& message) { outer.push_back(message); });
  {
    // Its destructor at the end of this block reinstalls the outer lambda, which is why "to outer"
    // lands in outer.
    zt::testing::ErrorConditionCapture inner;
    ReportErrorCondition(true, kFile, __LINE__, "to inner");
    EXPECT_THAT(inner.Take(), ElementsAre("to inner"));
  }
  ReportErrorCondition(true, kFile, __LINE__, "to outer");
  SetErrorConditionPresenter(original);
  EXPECT_THAT(outer, ElementsAre("to outer"));
}

TEST(ErrorReporterTest, APresenterThatThrowsDoesNotMakeReportingThrow) {
  const ZIRudo::ErrorConditionPresenter previous =
      SetErrorConditionPresenter([](const std::string&) { throw std::runtime_error("presenter failed"); });
  ::testing::internal::CaptureStderr();
  // The presenter's exception is caught inside the reporter, and the message falls back to the
  // default standard-error text.
  EXPECT_NO_THROW(ReportErrorCondition(true, kFile, __LINE__, "still reported"));
  const std::string written = ::testing::internal::GetCapturedStderr();
  SetErrorConditionPresenter(previous);
  EXPECT_EQ(written, "Error Condition Failed: still reported\n");
}

TEST(ErrorReporterTest, APresenterMayReportAndSwapPresenters) {
  zt::testing::ErrorConditionCapture capture;
  std::vector<std::string> seen;
  ZIRudo::ErrorConditionPresenter restore;
  // The lambda captures restore by reference, so by the time it runs, restore holds the capture's
  // presenter returned by this call.
  restore = SetErrorConditionPresenter([&](const std::string& message) {
    seen.push_back(message);
    if (message == "first") {
      // The nested message is not "first", so the recursion stops after one level; it reaches this
      // same lambda, which is why seen lists "nested".
      ReportErrorCondition(true, kFile, __LINE__, "nested");  // re-entrant report, same thread
      SetErrorConditionPresenter(restore);                    // replaces the running presenter
    }
  });
  ReportErrorCondition(true, kFile, __LINE__, "first");
  ReportErrorCondition(true, kFile, __LINE__, "second");
  EXPECT_THAT(seen, ElementsAre("first", "nested"));
  // After the swap inside the presenter, the capture's presenter is active again and is the only
  // one to receive "second".
  EXPECT_THAT(capture.Take(), ElementsAre("second"));
}

TEST(ErrorReporterTest, ReportingAndSwappingFromManyThreadsIsSafe) {
  zt::testing::ErrorConditionCapture capture;
  std::atomic<int> counted{0};
  std::atomic<bool> stop{false};
  // Keeps installing a counting presenter and putting the capture's presenter back, so each report
  // meets one of the two.
  std::thread swapper([&] {
    while (!stop.load()) {
      ZIRudo::ErrorConditionPresenter previous =
          SetErrorConditionPresenter([&counted](const std::string&) { counted.fetch_add(1); });
      SetErrorConditionPresenter(std::move(previous));
    }
  });
  std::vector<std::thread> reporters;
  for (int t = 0; t < 4; ++t) {
    reporters.emplace_back([] {
      for (int i = 0; i < 500; ++i) ReportErrorCondition(true, kFile, __LINE__, "report %d", i);
    });
  }
  for (std::thread& reporter : reporters) reporter.join();
  // Set only after every reporter has joined, so swapping goes on through all 4 × 500 = 2000
  // reports.
  stop.store(true);
  swapper.join();
  // Every report reached exactly one of the two presenters.
  EXPECT_EQ(capture.Take().size() + static_cast<std::size_t>(counted.load()), 2000u);
}

}  // namespace
