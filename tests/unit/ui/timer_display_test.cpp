/*
 * Checks make_timer_display, which builds the timer state for a focus session of this client and
 * returns nothing for other states, plus the helpers that print the clock and the tick message. A
 * session counts down to its end time and a timer counts up from its start. Counts are clamped to
 * zero when times are unknown, passed, or ahead of the clock.
 */
#include "ui/timer_display.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

// A fixed base time, so every expectation is an exact offset from it.
const time_point start = seconds(1'700'000'000);

// Builds a session in state_focus_session with the given times; a test changes the state
// afterwards to reach the other cases.
FocusManager::session running(bool is_timer, std::optional<time_point> begun, std::optional<time_point> ends) {
  FocusManager::session session;
  session.state = FocusManager::state_focus_session;
  session.is_timer = is_timer;
  session.start_time = begun;
  session.end_time = ends;
  return session;
}

TEST(TimerDisplay, OnlyAFocusSessionOfThisClientHasOne) {
  FocusManager::session session = running(false, start, start + seconds(60));
  session.state = FocusManager::state_service_blocking;
  EXPECT_FALSE(make_timer_display(session, start));
  session.state = FocusManager::state_idle;
  EXPECT_FALSE(make_timer_display(session, start));
}

// The session is 1500 s long and seen 300 s in, so it shows 1200 s left as 00:20:00 and 300/1500 =
// 0.2 complete. The timer, seen 3725 s after its start, shows elapsed time, 1 h 2 min 5 s. It is
// past its end, so remaining is 0, and its percent stays 0.
TEST(TimerDisplay, ASessionCountsDownAndATimerCountsUp) {
  const auto session = make_timer_display(running(false, start, start + seconds(1500)), start + seconds(300));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->kind, "focus_session");
  EXPECT_EQ(session->display, "00:20:00");
  EXPECT_EQ(session->seconds_remaining, 1200);
  EXPECT_EQ(session->seconds_since_start, 300);
  EXPECT_DOUBLE_EQ(session->percent_complete, 0.2);

  const auto timer = make_timer_display(running(true, start, start + seconds(1500)), start + seconds(3725));
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->kind, "timer");
  EXPECT_EQ(timer->display, "01:02:05");
  EXPECT_EQ(timer->seconds_remaining, 0);  // past its end: never negative
  EXPECT_EQ(timer->percent_complete, 0.0);
}

// With no times the display and percent are zero, and a clock 30 s before the start gives 0
// elapsed rather than -30.
TEST(TimerDisplay, UnknownTimesAndAClockSetBackGiveZeroNotNegativeCounts) {
  const auto unknown = make_timer_display(running(false, std::nullopt, std::nullopt), start);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->display, "00:00:00");
  EXPECT_EQ(unknown->percent_complete, 0.0);
  const auto set_back = make_timer_display(running(true, start, start + seconds(60)), start - seconds(30));
  ASSERT_TRUE(set_back);
  EXPECT_EQ(set_back->seconds_since_start, 0);
}

// Hours do not wrap, so 360000 s prints three hour digits; the JSON uses camelCase keys in
// alphabetical order.
TEST(TimerDisplay, ClockTextAndJson) {
  EXPECT_EQ(timer_clock_text(0), "00:00:00");
  EXPECT_EQ(timer_clock_text(359999), "99:59:59");
  EXPECT_EQ(timer_clock_text(360000), "100:00:00");
  timer_display timer{false, "focus_session", "00:00:30", 30, 90, 0.75};
  EXPECT_EQ(timer_tick_json(timer), R"({"display":"00:00:30","kind":"focus_session","percentComplete":0.75,)"
                                    R"("secondsRemaining":30,"secondsSinceStart":90})");
}

}  // namespace
}  // namespace zt
