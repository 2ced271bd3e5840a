// Whether the user is there to be recorded: idle time, idle activities, pausing, switching
// recording off, and the display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/capture/scanner_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ScannerPresence = scanner_test;
using ScannerAtWork = scanner_at_work;

// Coming back to the window that was in front starts a record at once, not only once the
// focus moves on: otherwise the work after a break would go unrecorded.
TEST_F(ScannerAtWork, GoingIdleEndsTheRecordWithoutTheIdleThresholdAndComingBackResumesIt) {
  scan_until(20);
  desktop_->go_away(600);  // no input from second 20 to 620

  scan_until(320);  // 300 seconds idle is not yet away
  EXPECT_THAT(recorded_lines(), IsEmpty());
  scan_until(321);
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 21)));

  scan_until(619);  // nothing starts while the user is away
  EXPECT_EQ(recorded_lines().size(), 1u);
  scan_until(630);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 21), work(620, 630)));
}

// The simulated desktop, until its screen goes away at a moment the test chooses (its display
// server ends, as at logout): from then on nobody can be at it.
class screen_losing_desktop final : public desktop {
 public:
  explicit screen_losing_desktop(std::shared_ptr<simulated_desktop> screen) : screen_(std::move(screen)) {}
  std::unique_ptr<grabber> create_grabber(config& settings) override { return screen_->create_grabber(settings); }
  double idle_seconds() override { return gone ? 365.0 * 24 * 60 * 60 : screen_->idle_seconds(); }
  bool display_off() override { return !gone && screen_->display_off(); }
  bool screen_gone() override { return gone; }
  bool open_url(const std::string& url) override { return screen_->open_url(url); }
  bool open_folder(const std::string& path) override { return screen_->open_folder(path); }

  bool gone = false;

 private:
  std::shared_ptr<simulated_desktop> screen_;
};

// Unlike a user going idle, the user was at work until the screen went: the record keeps that
// time, and nothing is recorded after it.
TEST_F(ScannerPresence, TheScreenGoingAwayEndsTheRecordWhereTheScanFoundItGone) {
  desktop_->show(app_window(100, "code.exe", "main.cpp"));
  const auto losing = std::make_shared<screen_losing_desktop>(desktop_);
  scanner_ = std::make_unique<scanner>(settings_, activities_, losing, scanner_seams{});
  scan();
  scan_until(20);
  losing->gone = true;
  scan_until(21);
  EXPECT_THAT(recorded_lines(), ElementsAre(record_line("code", "main.cpp", 0, 21)));
  scan_until(400);
  scanner_->finish();
  EXPECT_EQ(recorded_lines().size(), 1u);
}

TEST_F(ScannerAtWork, TheDisplayComingOnWhileTheUserIsAwayStartsNothing) {
  scan_until(10);
  desktop_->go_away(1000);
  scan_until(400);
  desktop_->set_display_off(true);
  scan_until(450);
  desktop_->set_display_off(false);
  scan_until(1009);
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 11)));

  scan_until(1015);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 11), work(1010, 1015)));
}

TEST_F(ScannerAtWork, TheDisplayTurningOffAndOnWhileTheUserWorksKeepsTheRecord) {
  scan_until(10);
  desktop_->set_display_off(true);
  scan_until(20);
  desktop_->set_display_off(false);
  scan_until(30);
  desktop_->show(app_window(200, "firefox.exe", "Docs"));
  scan_until(31);
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 31)));
}

TEST_F(ScannerAtWork, PausingOrSwitchingRecordingOffEndsTheRecordUntilRecordingResumes) {
  scan_until(10);
  settings_.paused_until = test_start() + seconds(20);
  scan_until(30);
  settings_.logging_enabled = false;
  scan_until(40);
  settings_.logging_enabled = true;
  scan_until(45);
  scanner_->finish();
  EXPECT_THAT(recorded_lines(), ElementsAre(work(0, 11), work(20, 31), work(41, 45)));
}

class ScannerIdleActivity : public scanner_test {
 protected:
  ScannerIdleActivity() {
    settings_.idle_activities = std::vector<std::string>{"zoom"};
    settings_.idle_activity_max_away = 1000;
    desktop_->show(app_window(100, "zoom.exe", "Meeting"));
    make_scanner();
    scan();
    scan_until(10);
    desktop_->go_away(5000);
  }
};

TEST_F(ScannerIdleActivity, AnIdleActivityKeepsTheRecordUntilTheLongestAllowedAbsence) {
  EXPECT_TRUE(settings_.current_is_idle_activity);
  scan_until(1009);
  EXPECT_THAT(recorded_lines(), IsEmpty());
  scan_until(1010);
  EXPECT_THAT(recorded_lines(), ElementsAre(record_line("zoom", "Meeting", 0, 1010 - 300)));
}

TEST_F(ScannerIdleActivity, AnIdleActivityEndsWhenTheDisplayGoesOff) {
  scan_until(400);
  desktop_->set_display_off(true);
  scan_until(401);
  EXPECT_THAT(recorded_lines(), ElementsAre(record_line("zoom", "Meeting", 0, 101)));
}

TEST_F(ScannerPresence, IdleActivitiesAreFoundInTheProcessNameTheTitleOrTheExtendedInfo) {
  auto extended_info = std::make_shared<scripted_extended_info>();
  settings_.idle_activities = std::vector<std::string>{"teams", "zoom"};
  make_scanner({extended_info, std::make_shared<null_application_blocker>()});
  scan();
  const struct {
    const char* process;
    const char* title;
    const char* extended_info;
    bool idle_activity;
  } cases[] = {
      {"zoom.exe", "Meeting", "", true},
      {"chrome.exe", "zoom call", "", true},
      {"chrome.exe", "Zoom call", "", false},  // names are compared case by case
      {"chrome.exe", "Call", "https://teams.example.com/call", true},
      {"chrome.exe", "Inbox", "https://mail.example.com", false},
  };
  int pid = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    extended_info->answers = {c.extended_info};
    desktop_->show(app_window(++pid, c.process, c.title));
    scan_until(second() + 1);
    EXPECT_EQ(settings_.current_is_idle_activity, c.idle_activity);
  }
}

// A scanner that comes up while recording is off or paused writes nothing, not even the
// second in which it first looked.
TEST_F(ScannerPresence, NothingIsRecordedWhileRecordingIsOffOrPausedFromTheStart) {
  const struct {
    const char* name;
    bool logging_enabled;
    time_point paused_until;
  } cases[] = {
      {"recording off", false, 0},
      {"paused", true, test_start() + seconds(3600)},
  };
  desktop_->show(app_window(100, "code.exe", "main.cpp"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.logging_enabled = c.logging_enabled;
    settings_.paused_until = c.paused_until;
    make_scanner();
    scan();
    scan_until(second() + 10);
    scanner_->finish();
    EXPECT_THAT(recorded_lines(), IsEmpty());
  }
}

}  // namespace
}  // namespace zt::testing
