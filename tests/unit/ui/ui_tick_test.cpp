#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>

#include "core/debug_log.h"
#include "support/log_entries.h"
#include "ui/host_scripts.h"
#include "ui/string_table.h"
#include "unit/ui/ui_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

ui_event script_event(const std::string& script) {
  ui_event event;
  event.type = UI_EVENT_SEND_JS;
  event.java_script = script;
  return event;
}

class UiTick : public ui_test {};

bool contains(const Strings& scripts, const std::string& script) {
  return std::find(scripts.begin(), scripts.end(), script) != scripts.end();
}

// The object of the last timer script among `scripts`.
nlohmann::json last_timer(const Strings& scripts) {
  const std::string prefix = "ZEV.client.timerTick(";
  for (auto script = scripts.rbegin(); script != scripts.rend(); ++script) {
    if (script->rfind(prefix, 0) == 0) return nlohmann::json::parse(script->substr(prefix.size(), script->size() - prefix.size() - 2));
  }
  ADD_FAILURE() << "no timer script";
  return nlohmann::json::object();
}

class UiTickQueue : public ui_test, public ::testing::WithParamInterface<bool> {};

TEST_P(UiTickQueue, SevenQueuedEventsKeepTheNewestSixHandledOnePerTick) {
  if (GetParam()) {
    make_ready();
    tick();  // the status line's first text, out of the way
    new_scripts();
  }
  for (int i = 0; i < 7; ++i) ui_.queue_event(script_event("s" + std::to_string(i)));

  for (int i = 1; i <= 6; ++i) {
    tick();
    EXPECT_EQ(new_scripts(), Strings{"s" + std::to_string(i)});
  }
  tick();  // an empty queue yields UI_EVENT_NONE: nothing happens
  EXPECT_TRUE(new_scripts().empty());
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterThePageLoaded, UiTickQueue, ::testing::Bool());

TEST_F(UiTick, BeforeThePageLoadsOnlyEventsAreHandled) {
  settings_.paused_until = now() + seconds(600);
  ui_.queue_event(script_event("s"));
  tick();
  EXPECT_EQ(new_scripts(), Strings{"s"});
  EXPECT_TRUE(ui_.view().tray_states.empty());
  EXPECT_TRUE(debug_log_has("2:[ui::event_handler] UI has not been initialized, skipping UI events"));
}

TEST_F(UiTick, EventsWithoutTheirPayloadAreLoggedAndDropped) {
  ui_event ugs;
  ugs.type = UI_EVENT_UGS;
  ui_event script;
  script.type = UI_EVENT_SEND_JS;
  ui_.queue_event(ugs);
  ui_.queue_event(script);
  tick(2);
  EXPECT_TRUE(new_scripts().empty());
  EXPECT_TRUE(debug_log_has("66:[ui::event_handler] Received UI_EVENT_UGS with null ugs value."));
  EXPECT_TRUE(debug_log_has("66:[ui::event_handler] Received UI_EVENT_SEND_JS with null javaScript value."));
}

TEST_F(UiTick, EventTypesReachTheirHandlers) {
  make_ready();
  settings_.activated = true;
  tick();
  new_scripts();

  ui_event feed;
  feed.type = UI_EVENT_FEED_UPDATED;
  ui_event focus_window;
  focus_window.type = UI_EVENT_SHOW_FOCUS_SESSION;
  ui_event reload;
  reload.type = UI_EVENT_RELOAD_ASSISTANT;
  ui_event alert;
  alert.type = UI_EVENT_ALERT;
  alert.url = "https://www.zentlow.com/alerts/7";
  alert.text = "Time to refocus!";
  ui_event meeting;
  meeting.type = UI_EVENT_MEETING;
  meeting.text = "You have a meeting at 10:00";
  meeting.meeting = std::make_pair("2023-11-14 23:00:00", "https://meet.example.com/x");
  for (const ui_event& event : {feed, focus_window, reload, alert, meeting}) ui_.queue_event(event);
  drain();

  EXPECT_THAT(new_scripts(), ElementsAre(page_scripts::feed_updated, show_assistant_script(),
                                         page_scripts::open_focus_session_window));
  EXPECT_TRUE(ui_.view().assistant_visible);
  EXPECT_EQ(ui_.view().reloads, 1);
  EXPECT_THAT(ui_.view().opened, ElementsAre("https://www.zentlow.com/alerts/7"));
  EXPECT_THAT(new_alerts(), ElementsAre("Time to refocus!", "You have a meeting at 10:00"));
  EXPECT_TRUE(debug_log_has("16384:Join Meeting: Popped Meeting Event"));
}

TEST_F(UiTick, APauseFromThePageShowsUntilItEndsAndThenTellsTheUserOnce) {
  settings_.activated = true;
  make_ready();
  tick();
  new_scripts();

  page_event({{"event", "pause"}, {"duration", 30}});
  EXPECT_EQ(settings_.paused_until.load(), now() + seconds(30 * 60));
  tick();
  EXPECT_EQ(ui_.get_tray_state(), TRAY_STATE_PAUSED);
  EXPECT_EQ(settings_.status.get().text, status_text("status_message_is_paused"));
  EXPECT_THAT(new_alerts(), ElementsAre("Zentlow will now pause for 30 minutes."));
  EXPECT_THAT(new_scripts(), ElementsAre(data_status_script(status_text("status_message_is_paused"))));

  clock_.advance(seconds(30 * 60));
  tick();
  EXPECT_EQ(settings_.paused_until.load(), now() - seconds(1) / 4 - seconds(86400));
  EXPECT_EQ(settings_.status.get().text, status_text("status_message_was_paused"));
  EXPECT_EQ(ui_.get_tray_state(), TRAY_STATE_NORMAL);
  drain();
  EXPECT_THAT(new_alerts(), ElementsAre(status_text("alert_message_pause_ended")));
  EXPECT_THAT(new_scripts(), ElementsAre(data_status_script(status_text("status_message_was_paused")),
                                         page_scripts::pause_ended));
  // Once: later ticks neither repeat the alert nor move the pause again.
  const time_point moved_back = settings_.paused_until;
  tick(20);
  EXPECT_TRUE(new_alerts().empty());
  EXPECT_TRUE(new_scripts().empty());
  EXPECT_EQ(settings_.paused_until.load(), moved_back);
}

TEST_F(UiTick, EndingAPauseEarlyGivesThePauseEndedAlert) {
  make_ready();
  ui_.on_start_pause_until_tomorrow();
  EXPECT_EQ(settings_.paused_until.load(), midnight());
  tick();
  new_alerts();
  ui_.on_end_pause();
  tick(2);
  EXPECT_THAT(new_alerts(), ElementsAre(status_text("alert_message_pause_ended")));
}

TEST_F(UiTick, AlertsThatComeDueWhilePausedAreNeverShown) {
  make_ready();
  ui_.on_start_pause(10);
  tick();  // shows the pause's own announcement
  new_alerts();
  ui_.queue_alert_message("Time to refocus!");
  tick();
  clock_.advance(seconds(600));
  tick(5);
  EXPECT_THAT(new_alerts(), ElementsAre(status_text("alert_message_pause_ended")));
}

TEST_F(UiTick, SevenAlertsShowTheNewestSixOnePerTick) {
  make_ready();
  for (int i = 0; i < 7; ++i) ui_.queue_alert_message("alert " + std::to_string(i));
  for (int i = 1; i <= 6; ++i) {
    tick();
    EXPECT_EQ(new_alerts(), Strings{"alert " + std::to_string(i)});
  }
  tick();
  EXPECT_TRUE(new_alerts().empty());
}

TEST_F(UiTick, AFocusSessionCountsDownAndIsAnnouncedAndStoppedAtItsEnd) {
  make_ready();
  page_event({{"event", "assistant_ready"}});
  ui_.show_assistant_window();
  ASSERT_TRUE(focus_.respondToUGS(global_state(2, test_epoch_seconds, test_epoch_seconds + 25 * 60)));

  tick();
  EXPECT_EQ(ui_.get_tray_state(), TRAY_STATE_FOCUS_SESSION);
  drain();
  // The start's block list arrives long before a real session ends; on a busy machine its
  // background fetch could otherwise come after the end's.
  focus_.waitForBackgroundTasks();
  EXPECT_THAT(new_alerts(), ElementsAre("Focus session started."));
  EXPECT_TRUE(contains(new_scripts(), timer_tick_script(R"({"display":"00:25:00","kind":"focus_session",)"
                                                        R"("percentComplete":0.0,"secondsRemaining":1500,)"
                                                        R"("secondsSinceStart":0})")));

  clock_.advance(seconds(60));
  drain();
  const nlohmann::json timer = last_timer(new_scripts());
  const std::int64_t remaining = timer.value("secondsRemaining", 0);
  const std::int64_t since_start = timer.value("secondsSinceStart", 0);
  EXPECT_GE(since_start, 60);
  EXPECT_LE(std::abs(remaining + since_start - 1500), 1);
  EXPECT_EQ(timer.value("display", ""), timer_clock_text(remaining));
  EXPECT_DOUBLE_EQ(timer.value("percentComplete", -1.0),
                   static_cast<double>(since_start) / static_cast<double>(since_start + remaining));

  clock_.advance(seconds(24 * 60));
  tick();
  EXPECT_EQ(focus_.currentSession().state, FocusManager::state_idle);
  drain();
  EXPECT_THAT(new_alerts(), ElementsAre("Focus session ended."));
  EXPECT_TRUE(contains(new_scripts(), page_scripts::focus_ended));
  focus_.waitForBackgroundTasks();
  ASSERT_FALSE(service_->calls().empty());
  EXPECT_TRUE(service_->calls().back().end_focus);
}

TEST_F(UiTick, ATimerCountsUpWithNoProgress) {
  make_ready();
  page_event({{"event", "assistant_ready"}});
  ui_.show_assistant_window();
  ASSERT_TRUE(focus_.respondToUGS(global_state(2, test_epoch_seconds, test_epoch_seconds + 3600, true, true)));
  tick();
  EXPECT_EQ(ui_.get_tray_state(), TRAY_STATE_TIMER);
  clock_.advance(seconds(90));
  drain();
  EXPECT_THAT(new_alerts(), ElementsAre("Timer started."));
  const nlohmann::json timer = last_timer(new_scripts());
  EXPECT_EQ(timer.value("kind", ""), "timer");
  EXPECT_GE(timer.value("secondsSinceStart", 0), 90);
  EXPECT_EQ(timer.value("display", ""), timer_clock_text(timer.value("secondsSinceStart", 0)));
  EXPECT_EQ(timer.value("percentComplete", -1.0), 0.0);
}

TEST_F(UiTick, TheTimerIsSentOnlyWhileThePageIsReadyAndVisible) {
  make_ready();
  ASSERT_TRUE(focus_.respondToUGS(global_state(2, test_epoch_seconds, test_epoch_seconds + 3600)));
  ui_.show_assistant_window();
  drain();
  for (const std::string& script : new_scripts()) EXPECT_EQ(script.find("timerTick"), std::string::npos);

  page_event({{"event", "assistant_ready"}});
  ui_.hide_assistant_window();
  drain();
  for (const std::string& script : new_scripts()) EXPECT_EQ(script.find("timerTick"), std::string::npos);

  // Shown again: the current value goes at once, without waiting for the display to change.
  ui_.show_assistant_window();
  tick();
  const Strings scripts = new_scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[1].rfind("ZEV.client.timerTick(", 0), 0u) << scripts[1];
}

TEST_F(UiTick, ASessionOverBeforeItsFirstTickIsAnnouncedStartedThenEnded) {
  make_ready();
  ASSERT_TRUE(focus_.respondToUGS(global_state(2, test_epoch_seconds, test_epoch_seconds + 3600)));
  clock_.advance(seconds(3600));
  tick(4);
  EXPECT_THAT(new_alerts(), ElementsAre("Focus session started.", "Focus session ended."));
}

struct tray_case {
  const char* name;
  bool logging_enabled;
  bool paused;
  bool service_blocking;
  int status_is_error;
  bool unread_feed;
  std::int32_t expected;
};

void PrintTo(const tray_case& c, std::ostream* out) { *out << c.name; }

class UiTrayState : public ui_test, public ::testing::WithParamInterface<tray_case> {};

TEST_P(UiTrayState, FirstMatchingRuleWins) {
  const tray_case& c = GetParam();
  make_ready();
  settings_.logging_enabled = c.logging_enabled;
  if (c.paused) settings_.paused_until = now() + seconds(600);
  if (c.service_blocking) enter_service_blocking(block_lists({"news.example.com"}));
  settings_.set_status("status", c.status_is_error);
  settings_.unread_feed = c.unread_feed;
  tick();
  EXPECT_EQ(ui_.get_tray_state(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UiTrayState,
    ::testing::Values(tray_case{"logging_disabled", false, false, true, 1, true, TRAY_STATE_PAUSED},
                      tray_case{"paused", true, true, true, 1, true, TRAY_STATE_PAUSED},
                      tray_case{"blocking", true, false, true, 1, true, TRAY_STATE_BLOCKING},
                      tray_case{"status_error", true, false, false, 1, true, TRAY_STATE_STATUS_ERROR},
                      tray_case{"unread_feed", true, false, false, 0, true, TRAY_STATE_UNREAD_FEED},
                      tray_case{"normal", true, false, false, 0, false, TRAY_STATE_NORMAL}),
    [](const auto& info) { return std::string(info.param.name); });

struct status_case {
  const char* name;
  bool activated;
  bool has_account_key;
  bool logging_enabled;
  bool paused;
  const char* expected_key;
};

void PrintTo(const status_case& c, std::ostream* out) { *out << c.name; }

class UiStatusLine : public ui_test, public ::testing::WithParamInterface<status_case> {};

TEST_P(UiStatusLine, ShowsActivationAndPause) {
  const status_case& c = GetParam();
  make_ready();
  settings_.activated = c.activated;
  if (c.has_account_key) settings_.account_key = std::string("account-key-0123456789");
  settings_.logging_enabled = c.logging_enabled;
  if (c.paused) settings_.paused_until = now() + seconds(600);
  settings_.set_status("", 0);
  tick(2);
  EXPECT_EQ(settings_.status.get().text, status_text(c.expected_key));
  EXPECT_THAT(new_scripts(), ElementsAre(data_status_script(status_text(c.expected_key))));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UiStatusLine,
    ::testing::Values(
        status_case{"not_activated", false, false, true, false, "status_message_activation_incomplete"},
        status_case{"paused_without_activation", false, false, true, true, "status_message_activation_incomplete"},
        status_case{"activated", true, true, true, false, "status_message_activation_success"},
        status_case{"keys_not_yet_confirmed", false, true, true, false, "status_message_activation_success"},
        status_case{"paused", true, true, true, true, "status_message_is_paused"},
        status_case{"disabled_by_admin", true, true, false, false, "status_message_disabled_by_admin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTick, AStatusTextWithQuotesReachesThePageAsOneStringLiteral) {
  make_ready();
  settings_.set_status("Sent \"data\" at 10:00\\n');alert(1);//\nnext", 0);
  tick(2);
  EXPECT_THAT(new_scripts(),
              ElementsAre(R"(ZEV.client.dataStatus("Sent \"data\" at 10:00\\n');alert(1);//\nnext");)"));
}

TEST_F(UiTick, ElevenFailingTicksInARowEndTheLoop) {
  make_ready();
  bool failing = true;
  update_check_ = [&failing](const std::function<void()>&) {
    if (failing) throw std::runtime_error("no update service");
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ui_.event_handler(), 0);
  failing = false;
  EXPECT_EQ(ui_.event_handler(), 0);  // a good tick starts the count afresh
  failing = true;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ui_.event_handler(), 0);
  EXPECT_EQ(ui_.event_handler(), -1);
  EXPECT_TRUE(debug_log_has("2:[ui:event_handler] Caught std::exception: no update service"));
  EXPECT_TRUE(debug_log_has("2:[ui:event_handler] Error count too high, stopping thread."));
}

TEST_F(UiTick, AnOfferedUpdateIsInstalledFromTheReleaseChannelOnlyAfterOk) {
  make_ready();
  update_check_ = [](const std::function<void()>& offer) { offer(); };
  tick();
  EXPECT_EQ(calls_.release_channel_updates, 0);
  EXPECT_THAT(ui_.view().messages,
              ElementsAre("Zentlow Update Check: There is an update of Zentlow available.  Click OK to apply the "
                          "update and automatically restart Zentlow."));
  ui_.set_ok_cancel_answer(true);
  tick();
  EXPECT_EQ(calls_.release_channel_updates, 1);
  EXPECT_EQ(calls_.update_checks, 2);
}

TEST_F(UiTick, GlobalStatesAreDroppedWhilePausedAndOtherwiseReachFocusAndPage) {
  make_ready();
  tick();
  new_scripts();
  ui_event event;
  event.type = UI_EVENT_UGS;
  event.ugs = global_state(1, test_epoch_seconds, test_epoch_seconds + 600);
  event.ugs->raw_json = R"({"state_type": 1, "note": "a \"quoted\" text"})";

  settings_.paused_until = now() + seconds(60);
  ui_.queue_event(event);
  tick();
  EXPECT_TRUE(debug_log_has("192:[ui::handle_ugs_event] Not starting Stillhour because Zentlow is paused."));
  EXPECT_EQ(focus_.currentSession().state, FocusManager::state_idle);

  ui_.on_end_pause();
  ui_.queue_event(event);
  drain();
  EXPECT_EQ(focus_.currentSession().state, FocusManager::state_service_blocking);
  EXPECT_TRUE(contains(new_scripts(), R"(ZEV.client.setGlobalState( {"note":"a \"quoted\" text","state_type":1} ))"));
}

bool box_checked(const headless_view& view, std::uint32_t bit) {
  const auto box = view.help_check_boxes.find(bit);
  return box != view.help_check_boxes.end() && box->second;
}

TEST_F(UiTick, TheHelpWindowFollowsTheLogSettingTheIdleTimeAndTheSummary) {
  make_ready();
  settings_.debug_log_level = log_level::errors | log_level::network;
  idle_seconds_ = 42;
  tick();
  EXPECT_TRUE(ui_.view().help_fields.empty());  // hidden: nothing to refresh

  ui_.show_help_window();
  EXPECT_TRUE(box_checked(ui_.view(), log_level::network));
  EXPECT_FALSE(box_checked(ui_.view(), log_level::user_interface));
  settings_.debug_log_level = log_level::errors | log_level::network | log_level::user_interface;
  tick();
  EXPECT_TRUE(box_checked(ui_.view(), log_level::user_interface));
  EXPECT_EQ(ui_.view().help_fields.at(scan_field::idle_time), "42");

  // The user ticks "Warnings": the bit joins the others.
  const debug_log_check_box& warnings = debug_log_check_boxes()[1];
  ASSERT_EQ(warnings.bit, log_level::warnings);
  ui_.set_help_check_box(warnings, true);
  ui_.save_help_check_boxes();
  EXPECT_EQ(settings_.debug_log_level.load(),
            log_level::errors | log_level::warnings | log_level::network | log_level::user_interface);

  tick(3);
  EXPECT_EQ(ui_.view().help_text.rfind("Current Status: ", 0), 0u) << ui_.view().help_text;
}

TEST_F(UiTick, ComingBackFromTimeAwayOffersToRecordIt) {
  make_ready();
  settings_.premium_enabled = true;
  settings_.offline_time_enabled = true;
  settings_.idle_time_away = 600;
  const time_point left = now();
  idle_seconds_ = 900;
  clock_.advance(seconds(900));
  tick();
  idle_seconds_ = 3;
  drain();
  EXPECT_TRUE(contains(new_scripts(), "ZEV.client.openOfflineTimeWindow(\"" + time_to_api_string(left) + "\");"));
  EXPECT_TRUE(ui_.view().assistant_visible);
}

}  // namespace
}  // namespace zt::testing
