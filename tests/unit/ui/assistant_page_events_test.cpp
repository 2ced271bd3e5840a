/*
 * Drives on_respond_to_webview_events through the ui_test fixture with JSON messages shaped like
 * the assistant page's. Each test checks the effects on the headless view, the config, the
 * recorded service calls, the UI event queue and the debug log. Table-driven suites cover events
 * with one visible effect, pause lengths, focus session lengths and malformed messages. Single
 * tests cover replies queued as scripts, background ajax posts, proxy settings, sign-out and quit.
 * Tests that start background work wait for it before reading calls or scripts.
 */
#include "ui/assistant_page_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ZIRudo/network_exception.h"
#include "support/log_entries.h"
#include "ui/assistant_ajax_post.h"
#include "ui/host_scripts.h"
#include "unit/ui/ui_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;
using nlohmann::json;

// Log lines are matched either by this text alone or together with their numeric prefix, written
// exactly as logged.
constexpr const char* event_log = "[Zentlow::UI::Assistant::on_respond_to_webview_events]";

class AssistantPageEvents : public ui_test {
 protected:
  // The scripts queued for the page, taken off the event queue.
  std::vector<std::string> queued_scripts() {
    std::vector<std::string> scripts;
    // Pops every event up to UI_EVENT_NONE, so the queue is left empty and events without a script
    // are dropped too; a second call returns only scripts queued since the first.
    for (ui_event event = ui_.pop_event(); event.type != UI_EVENT_NONE; event = ui_.pop_event()) {
      if (event.java_script) scripts.push_back(*event.java_script);
    }
    return scripts;
  }
};

// Events whose whole effect shows in the headless view, the settings or the service calls.
struct simple_event_case {
  const char* name;
  json message;
  // Returns true when the event had its effect, given the view, the settings and the recorded
  // service calls after the event.
  std::function<bool(const headless_view&, config&, const service_calls&)> happened;
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const simple_event_case& c, std::ostream* out) { *out << c.name; }

class SimplePageEvents : public AssistantPageEvents, public ::testing::WithParamInterface<simple_event_case> {};

TEST_P(SimplePageEvents, HaveTheirEffect) {
  const simple_event_case& c = GetParam();
  // Each case needs this setup: the window shown so that closing it can be seen, an unread feed
  // for feed_read to clear, and sounds off so that sounds_toggle can turn them on.
  ui_.show_assistant_window();
  settings_.unread_feed = true;
  settings_.ui_sounds_on = false;
  page_event(c.message);
  EXPECT_TRUE(c.happened(ui_.view(), settings_, calls_));
  // No line from the event handler at all, so none of these cases takes an error path.
  EXPECT_FALSE(debug_log_mentions(event_log));
}

// Type rules differ per event: sounds_toggle takes only a boolean and the sizes only an integer,
// set_always_on_top acts on the text "true" but not on boolean true, and set_dark_mode takes both.
// A rejected value leaves the setting as it was; for example, the height stays 0 for "640".
INSTANTIATE_TEST_SUITE_P(
    Table, SimplePageEvents,
    ::testing::Values(
        simple_event_case{"open_help", {{"event", "open_help"}},
                          [](const headless_view& v, config&, const service_calls&) { return v.help_visible; }},
        simple_event_case{"check_version", {{"event", "check_version"}},
                          [](const headless_view&, config&, const service_calls& c) { return c.updates == 1; }},
        simple_event_case{"check_global_state", {{"event", "check_global_state"}},
                          [](const headless_view&, config&, const service_calls& c) {
                            return c.global_state_pulls == 1;
                          }},
        simple_event_case{"feed_read", {{"event", "feed_read"}},
                          [](const headless_view&, config& s, const service_calls&) { return !s.unread_feed; }},
        simple_event_case{"open_url", {{"event", "open_url"}, {"url", "https://example.com/a?b=c"}},
                          [](const headless_view& v, config&, const service_calls&) {
                            return v.opened == std::deque<std::string>{"https://example.com/a?b=c"};
                          }},
        simple_event_case{"login_clicked", {{"event", "login_clicked"}},
                          [](const headless_view& v, config&, const service_calls&) {
                            return v.opened == std::deque<std::string>{"https://www.zentlow.com/zev/activation"};
                          }},
        simple_event_case{"close_assistant_window", {{"event", "close_assistant_window"}},
                          [](const headless_view& v, config&, const service_calls&) { return !v.assistant_visible; }},
        simple_event_case{"sounds_toggle", {{"event", "sounds_toggle"}, {"enabled", true}},
                          [](const headless_view&, config& s, const service_calls&) { return s.ui_sounds_on.load(); }},
        simple_event_case{"sounds_toggle_not_boolean", {{"event", "sounds_toggle"}, {"enabled", "true"}},
                          [](const headless_view&, config& s, const service_calls&) { return !s.ui_sounds_on; }},
        simple_event_case{"always_on_top", {{"event", "set_always_on_top"}, {"checked", "true"}},
                          [](const headless_view& v, config& s, const service_calls&) {
                            return v.always_on_top && s.assistant_always_on_top;
                          }},
        simple_event_case{"always_on_top_boolean", {{"event", "set_always_on_top"}, {"checked", true}},
                          [](const headless_view& v, config& s, const service_calls&) {
                            return !v.always_on_top && !s.assistant_always_on_top;
                          }},
        simple_event_case{"dark_mode_boolean", {{"event", "set_dark_mode"}, {"enabled", true}},
                          [](const headless_view& v, config&, const service_calls&) { return v.dark_mode; }},
        simple_event_case{"dark_mode_text", {{"event", "set_dark_mode"}, {"enabled", "true"}},
                          [](const headless_view& v, config&, const service_calls&) { return v.dark_mode; }},
        simple_event_case{"height", {{"event", "wrapper_height_changed"}, {"newHeight", 640}},
                          [](const headless_view& v, config&, const service_calls&) { return v.page_height == 640; }},
        simple_event_case{"height_not_integer", {{"event", "wrapper_height_changed"}, {"newHeight", "640"}},
                          [](const headless_view& v, config&, const service_calls&) { return v.page_height == 0; }},
        simple_event_case{"width", {{"event", "wrapper_width_changed"}, {"newWidth", 420}},
                          [](const headless_view& v, config&, const service_calls&) { return v.page_width == 420; }},
        simple_event_case{"width_not_integer", {{"event", "wrapper_width_changed"}, {"newWidth", 420.5}},
                          [](const headless_view& v, config&, const service_calls&) { return v.page_width == 0; }},
        simple_event_case{"open_settings_does_nothing", {{"event", "open_settings"}},
                          [](const headless_view& v, config&, const service_calls&) { return v.assistant_visible; }},
        simple_event_case{"detach_window_does_nothing", {{"event", "detach_window"}},
                          [](const headless_view& v, config&, const service_calls&) { return v.assistant_visible; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssistantPageEvents, DarkModeTextOtherThanTrueTurnsItOffAndOtherTypesChangeNothing) {
  page_event({{"event", "set_dark_mode"}, {"enabled", true}});
  // An integer is neither boolean nor text, so dark mode stays on; text other than "true" then
  // turns it off.
  page_event({{"event", "set_dark_mode"}, {"enabled", 1}});
  EXPECT_TRUE(ui_.view().dark_mode);
  page_event({{"event", "set_dark_mode"}, {"enabled", "yes"}});
  EXPECT_FALSE(ui_.view().dark_mode);
}

TEST_F(AssistantPageEvents, AssistantReadyAnswersWithTheVersionAndTheGlobalState) {
  EXPECT_FALSE(ui_.page_ready());
  page_event({{"event", "assistant_ready"}});
  EXPECT_TRUE(ui_.page_ready());
  // The reply reaches the page as a script on the UI event queue, carrying the client version.
  EXPECT_THAT(queued_scripts(), ElementsAre("ZEV.client.clientVersion(\"3.4.0.9\");"));
  EXPECT_EQ(calls_.global_state_pulls, 1);
}

struct pause_case {
  const char* name;
  json value;
  duration paused_for;  // 0: not paused, -1: until midnight
};

void PrintTo(const pause_case& c, std::ostream* out) { *out << c.name; }

class PausePageEvent : public AssistantPageEvents, public ::testing::WithParamInterface<pause_case> {};

TEST_P(PausePageEvent, PausesForMinutesOrUntilMidnight) {
  const pause_case& c = GetParam();
  json message = {{"event", "pause"}};
  // A null value stands for a message with no duration member at all.
  if (!c.value.is_null()) message["duration"] = c.value;
  const time_point before = settings_.paused_until;
  page_event(message);
  // A rejected value leaves paused_until as it was and logs the same line.
  if (c.paused_for == 0) {
    EXPECT_EQ(settings_.paused_until.load(), before);
    EXPECT_TRUE(debug_log_has(std::string("386:") + event_log +
                              ".pause 'duration' was not present as an integer or string"));
  } else if (c.paused_for < 0) {
    EXPECT_EQ(settings_.paused_until.load(), midnight());
  } else {
    EXPECT_EQ(settings_.paused_until.load(), now() + c.paused_for);
  }
}

// Whole numbers count as minutes, so 30 gives 1800 seconds. Empty text pauses until midnight,
// while other text, a fraction or a missing member is rejected. 2^60 minutes is capped at 366
// days, that is 31,622,400 seconds.
INSTANTIATE_TEST_SUITE_P(
    Durations, PausePageEvent,
    ::testing::Values(pause_case{"thirty_minutes", 30, seconds(1800)}, pause_case{"an_hour", 60, seconds(3600)},
                      pause_case{"empty_text_until_midnight", "", -1}, pause_case{"number_as_text", "30", 0},
                      pause_case{"missing", json(), 0}, pause_case{"fraction", 1.5, 0},
                      pause_case{"absurdly_long", std::int64_t{1} << 60, seconds(366 * 86400)}),
    [](const auto& info) { return std::string(info.param.name); });

struct session_case {
  const char* name;
  json message;
  std::uint32_t service_minutes;  // of the session started; 0 for a stop
};

void PrintTo(const session_case& c, std::ostream* out) { *out << c.name; }

class StartStillhourPageEvent : public AssistantPageEvents, public ::testing::WithParamInterface<session_case> {};

TEST_P(StartStillhourPageEvent, StartsASessionOfTheLengthAndUnitGivenOrStopsIt) {
  const session_case& c = GetParam();
  // The service answers with a block list and a global state whose raw JSON comes back to the page
  // in setGlobalState.
  service_->answer = block_lists({"news.example.com"});
  service_->answer.user_global_state = global_state(2, test_epoch_seconds, test_epoch_seconds + 60);
  service_->answer.user_global_state.raw_json = R"({"state_type":2})";
  page_event(c.message);
  // The service call runs as a background task, so the test waits for it before reading the calls.
  focus_.waitForBackgroundTasks();

  const std::vector<block_list_call> calls = service_->calls();
  // Starting and stopping alike make exactly one service call.
  ASSERT_EQ(calls.size(), 1u);
  if (c.service_minutes == 0) {
    EXPECT_TRUE(calls[0].end_focus);
    // Stopping sends end_focus and gives the page no script.
    EXPECT_TRUE(queued_scripts().empty());
  } else {
    EXPECT_TRUE(calls[0].focus);
    EXPECT_EQ(calls[0].duration, c.service_minutes);
    EXPECT_EQ(calls[0].options, c.message);  // the page's blocking options travel along
    EXPECT_THAT(queued_scripts(), ElementsAre("ZEV.client.setGlobalState( {\"state_type\":2} )"));
  }
}

// Seconds become whole minutes, so 90 seconds gives 1. A missing unit, or the number 60 given as
// the unit, means minutes. A zero or negative duration stops the session instead of starting one.
INSTANTIATE_TEST_SUITE_P(
    Lengths, StartStillhourPageEvent,
    ::testing::Values(
        session_case{"ninety_seconds_is_one_minute",
                     {{"event", "start_stillhour"}, {"duration", 90}, {"duration_unit", "seconds"}}, 1},
        session_case{"ninety_minutes", {{"event", "start_stillhour"}, {"duration", 90}, {"duration_unit", "minutes"}},
                     90},
        session_case{"minutes_without_a_unit", {{"event", "start_stillhour"}, {"duration", 90}}, 90},
        session_case{"unknown_unit_is_minutes", {{"event", "start_stillhour"}, {"duration", 25}, {"duration_unit", 60}},
                     25},
        session_case{"zero_stops", {{"event", "start_stillhour"}, {"duration", 0}}, 0},
        session_case{"negative_stops", {{"event", "start_stillhour"}, {"duration", -5}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssistantPageEvents, StartStillhourWithoutAnIntegerDurationOnlyLogs) {
  // The text "25" is not an integer, so there is no service call, only a log line.
  page_event({{"event", "start_stillhour"}, {"duration", "25"}});
  focus_.waitForBackgroundTasks();
  EXPECT_TRUE(service_->calls().empty());
  EXPECT_TRUE(debug_log_has(std::string("386:") + event_log +
                            ".start_stillhour 'duration' was not present as an integer"));
}

TEST_F(AssistantPageEvents, UpdateCachedFileLogsWhetherTheRefreshWorked) {
  page_event({{"event", "update_cached_file"}});
  // The first refresh succeeds and the second fails once this is cleared; both reach the page
  // refresh and each logs its outcome.
  page_refresh_succeeds_ = false;
  page_event({{"event", "update_cached_file"}});
  EXPECT_EQ(calls_.page_refreshes, 2);
  // These lines use a shorter prefix than event_log, so the prefix is spelled out.
  EXPECT_TRUE(debug_log_has("192:[Assistant::on_respond_to_webview_events] successfully cached ztx webview: true"));
  EXPECT_TRUE(debug_log_has("192:[Assistant::on_respond_to_webview_events] successfully cached ztx webview: false"));
}

TEST_F(AssistantPageEvents, ProxySettingsAreStoredAndTheCallbackToldOrNothingChangesOnAWrongMember) {
  json message = {{"event", "set_proxy_settings"}, {"server", "proxy.example.com"}, {"port", "3128"},
                  {"username", "ann"}, {"password", "s3cret"}, {"callback_function", "window.proxySaved"}};
  page_event(message);
  EXPECT_EQ(settings_.proxy_server.get(), "proxy.example.com");
  EXPECT_EQ(settings_.proxy_port.get(), "3128");
  EXPECT_EQ(settings_.proxy_username.get(), "ann");
  // The password is stored as sent, in the hash setting.
  EXPECT_EQ(settings_.proxy_password_hash.get(), "s3cret");
  // The page's named callback is called with true.
  EXPECT_THAT(queued_scripts(), ElementsAre("window.proxySaved(true);"));

  message["server"] = "other.example.com";
  // An integer port makes reading the members throw; the exception is caught and logged, the
  // stored server stays and no callback is queued.
  message["port"] = 8080;
  page_event(message);
  EXPECT_EQ(settings_.proxy_server.get(), "proxy.example.com");
  EXPECT_TRUE(queued_scripts().empty());
  EXPECT_TRUE(debug_log_mentions(std::string(event_log) + " Caught nlohmann::json::exception: "));
}

TEST_F(AssistantPageEvents, AjaxPostAnswersTheCallbackFromItsOwnTaskThenPullsTheGlobalState) {
  // Echoes the request params back along with a note holding quotes, to show how the answer is
  // written into the callback call.
  page_answer_ = [](const json& params) { return json{{"echo", params}, {"note", "it's \"fine\""}}; };
  page_event({{"event", "ajax_post"},
              {"url", "/api/oauth/offline_time_post"},
              {"params", R"({"minutes": 30})"},
              {"callback_function", "ZEV.client.offlineSaved"}});
  // The post runs on its own task; its script and the global state pull exist only after that task
  // ends.
  wait_for_ajax_post();
  ASSERT_EQ(calls_.page_requests.size(), 1u);
  EXPECT_EQ(calls_.page_requests[0].data_key, "0123456789abcdef");
  EXPECT_EQ(calls_.page_requests[0].path, "/api/oauth/offline_time_post");
  // The params text from the page is parsed into JSON for the request.
  EXPECT_EQ(calls_.page_requests[0].params, json({{"minutes", 30}}));
  // The answer is written as compact JSON straight into the call, with inner quotes escaped as
  // JSON strings require.
  EXPECT_THAT(queued_scripts(),
              ElementsAre(R"(ZEV.client.offlineSaved({"echo":{"minutes":30},"note":"it's \"fine\""});)"));
  EXPECT_EQ(calls_.global_state_pulls, 1);
}

TEST_F(AssistantPageEvents, AjaxPostFailuresEndTheTaskWithALogLineAndNoCallback) {
  // A network error thrown by the request ends the task with a log line.
  page_answer_ = [](const json&) -> json { throw ZIRudo::Network::CurlError("offline"); };
  const json post = {{"event", "ajax_post"}, {"url", "/x"}, {"params", "{}"}, {"callback_function", "cb"}};
  page_event(post);
  wait_for_ajax_post();
  json bad_params = post;
  // Params text that is not JSON ends in a caught json exception instead.
  bad_params["params"] = "{not json";
  page_event(bad_params);
  wait_for_ajax_post();

  // Neither failure queues a callback or pulls the global state.
  EXPECT_TRUE(queued_scripts().empty());
  EXPECT_EQ(calls_.global_state_pulls, 0);
  EXPECT_TRUE(debug_log_has("130:[Zentlow::UI::Assistant::ajax_post] Caught ZIRudo::Network::Exception: offline"));
  EXPECT_TRUE(debug_log_mentions("[Zentlow::UI::Assistant::ajax_post] Caught nlohmann::json::exception: "));
}

TEST_F(AssistantPageEvents, SignOutForgetsTheAccountButKeepsTheServiceAddresses) {
  settings_.url = "www.private.example";
  settings_.api_url = "api.private.example";
  settings_.account_key = "account-key-0123456789";
  settings_.proxy_server = "proxy.example.com";
  ui_.show_assistant_window();
  // Sign-out clears the account key, data key and proxy server but keeps url and api_url, and it
  // leaves the window visible. It also makes one shove, one page reset and one more host key
  // registration.
  page_event({{"event", "sign_out"}});

  EXPECT_EQ(calls_.shoves, 1);
  EXPECT_EQ(calls_.page_resets, 1);
  EXPECT_EQ(ui_.view().host_key_registrations, 1);
  EXPECT_EQ(settings_.account_key.get(), "");
  EXPECT_EQ(settings_.data_key.get(), "");
  EXPECT_EQ(settings_.proxy_server.get(), "");
  EXPECT_EQ(settings_.url.get(), "www.private.example");
  EXPECT_EQ(settings_.api_url.get(), "api.private.example");
  EXPECT_TRUE(ui_.view().assistant_visible);
  EXPECT_TRUE(debug_log_has("2:[User Action][ui::on_sign_out] User chose to sign out."));
  // The first event queued after sign-out asks to reload the assistant.
  EXPECT_EQ(ui_.pop_event().type, UI_EVENT_RELOAD_ASSISTANT);
}

TEST_F(AssistantPageEvents, QuitEndsTheMessageLoop) {
  page_event({{"event", "quit"}});
  // Quit is queued before the loop runs, so the loop returns 0 rather than waiting.
  EXPECT_EQ(ui_.run_message_loop(), 0);
}

struct malformed_case {
  const char* name;
  std::string message;
  const char* logged;
};

void PrintTo(const malformed_case& c, std::ostream* out) { *out << c.name; }

class MalformedPageEvents : public AssistantPageEvents, public ::testing::WithParamInterface<malformed_case> {};

TEST_P(MalformedPageEvents, AreLoggedAndHaveNoEffect) {
  const malformed_case& c = GetParam();
  ui_.show_assistant_window();
  // Sends the raw string straight to the handler, because page_event takes a JSON value and could
  // not carry broken text.
  on_respond_to_webview_events(ui_, c.message);
  // Each failure must be logged and must leave nothing opened, the window shown and no script
  // queued.
  EXPECT_TRUE(debug_log_mentions(std::string(event_log) + c.logged)) << c.message;
  EXPECT_TRUE(ui_.view().opened.empty());
  EXPECT_TRUE(ui_.view().assistant_visible);
  EXPECT_TRUE(queued_scripts().empty());
}

// Broken JSON, a missing or non-text event, a non-object message and a non-text url all end in a
// caught json exception; an unknown event name logs that it was not recognized.
INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedPageEvents,
    ::testing::Values(malformed_case{"not_json", "{\"event\": \"open_url\"", " Caught nlohmann::json::exception: "},
                      malformed_case{"no_event", R"({"url": "https://example.com"})",
                                     " Caught nlohmann::json::exception: "},
                      malformed_case{"event_not_text", R"({"event": 7})", " Caught nlohmann::json::exception: "},
                      malformed_case{"not_an_object", R"(["open_url"])", " Caught nlohmann::json::exception: "},
                      malformed_case{"url_not_text", R"({"event": "open_url", "url": 5})",
                                     " Caught nlohmann::json::exception: "},
                      malformed_case{"unknown_event", R"({"event": "global_state_updated"})",
                                     " event not recognized..."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt::testing
