// How the operations read what the service answers: members with their types and defaults,
// and the JSON errors that end as ParseError with the operation's log line.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_api.h"
#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "core/time_utils.h"
#include "integration/client_fixture.h"
#include "support/log_entries.h"
#include "support/test_environment.h"
#include "ui/string_table.h"

namespace zt::testing {
namespace {

namespace api = ZIRudo::Network::API;
using nlohmann::json;

class ResponseReading : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    use_recording_server();
  }
  void answer(const std::string& path, const std::string& body, int status = 200) {
    local.recorder.answer(path, {status, body, {}});
  }
};

// A `state_type` of null is read as 0, and `raw_json` holds the state re-serialised with that
// value filled in.
TEST_F(ResponseReading, MessagesWithTheirGlobalState) {
  answer("/messages", R"({"c":[0,"ok"],"messages":[1,7],"global_state":[{"state_type":null}]})");
  api::MessagesResult result = api::get_messages();
  EXPECT_EQ(result.messages, (std::vector<std::int32_t>{1, 7}));
  EXPECT_EQ(result.global_state.state_type, 0);
  EXPECT_EQ(result.global_state.raw_json, R"({"state_type": 0})");

  // A missing, null or empty `global_state` each leave the state at type 0, with no error.
  for (const char* no_state : {R"({"c":[0,"ok"],"messages":[]})",
                               R"({"c":[0,"ok"],"messages":[],"global_state":null})",
                               R"({"c":[0,"ok"],"messages":[],"global_state":[]})"}) {
    SCOPED_TRACE(no_state);
    answer("/messages", no_state);
    EXPECT_EQ(api::get_messages().global_state.state_type, 0);
  }

  // Only the first element of the `global_state` array is read.
  answer("/messages",
         R"({"c":[0,"ok"],"messages":[5],"global_state":[{"state_type":2,"expiration":1700001500,"originator":true}]})");
  result = api::get_messages();
  EXPECT_EQ(result.global_state.state_type, 2);
  EXPECT_EQ(result.global_state.expiration, 1700001500);
  EXPECT_TRUE(result.global_state.originator);
  // `block_apps_sites` is absent from this body, yet the test expects it to read as true.
  EXPECT_TRUE(result.global_state.block_apps_sites);
}

// An alert whose text holds a link in backticks has the link moved into `url` and cut out of
// `message`, which leaves the two spaces around it ("Go  now").
TEST_F(ResponseReading, AlertsWithLinksAndFocusTime) {
  answer("/api/alerts",
         R"({"c":[0,"ok"],"alerts":["Plain","Go `https://x.example/a` now"],"focus_time_until":"20240131T142501","focus_time_duration":25})");
  api::AlertsResult result = api::get_alerts();
  ASSERT_EQ(result.alerts.size(), 2u);
  EXPECT_EQ(result.alerts[0].message, "Plain");
  EXPECT_EQ(result.alerts[0].url, "");
  EXPECT_EQ(result.alerts[1].message, "Go  now");
  EXPECT_EQ(result.alerts[1].url, "https://x.example/a");
  // `focus_time_until` is sent in compact form ("20240131T142501") and must equal the same instant
  // parsed from its spaced form.
  EXPECT_EQ(result.focus_time_until, time_from_string("2024-01-31 14:25:01"));
  EXPECT_EQ(result.focus_time_duration, 25);
  EXPECT_TRUE(debug_log_has("128:[API::get_alerts] Final Alert message: Go  now url: https://x.example/a"));

  // Mistyped focus members do not raise: a numeric `focus_time_until` reads as 0 and a string
  // `focus_time_duration` reads as -1.
  answer("/api/alerts", R"({"c":[0,"ok"],"alerts":[],"focus_time_until":5,"focus_time_duration":"25"})");
  result = api::get_alerts();
  EXPECT_EQ(result.focus_time_until, 0);
  EXPECT_EQ(result.focus_time_duration, -1);
}

// An id given as 42.0 is accepted as 42. A meeting is attached only when the icon is "meeting" and
// `expires_at` is non-empty, so the first and third entries get none.
TEST_F(ResponseReading, WebNotificationsWithMeetings) {
  answer("/api/resource/web_notifications", R"([
    {"id":42.0,"content":{"subject":"S1","body":"B1","icon":"meeting","data":{"meeting_url":"https://m.example"}},"expires_at":""},
    {"id":43,"content":{"subject":"S2","body":"B2","icon":"meeting","data":{"meeting_url":"https://m.example"}},"expires_at":"2024-01-31T15:00:00Z"},
    {"id":44,"content":{"subject":"S3","body":"B3","icon":"bell","data":{"meeting_url":"https://m.example"}},"expires_at":"2024-01-31T15:00:00Z"}
  ])");
  const auto notifications = api::get_unread_web_notifications(account.data_key);
  ASSERT_EQ(notifications.size(), 3u);
  EXPECT_EQ(notifications[0].id, 42u);
  EXPECT_EQ(notifications[0].subject, "S1");
  EXPECT_EQ(notifications[0].body, "B1");
  EXPECT_FALSE(notifications[0].meeting.has_value());
  ASSERT_TRUE(notifications[1].meeting.has_value());
  EXPECT_EQ(notifications[1].meeting->meeting_url, "https://m.example");
  EXPECT_EQ(notifications[1].meeting->expires_at, "2024-01-31T15:00:00Z");
  EXPECT_FALSE(notifications[2].meeting.has_value());
  // The log line counts the notifications added so far, which is 3 once the third entry, "S3", is
  // in.
  EXPECT_TRUE(debug_log_has(
      "16386:[ZTALERT] NetworkAPI::get_unread_web_notification() has added to notifications(3) \"S3\""));

  // An object is walked by its member values.
  answer("/api/resource/web_notifications", R"({"first":{"id":7,"content":{"subject":"S","body":"B"}}})");
  // An object body is read like an array of its member values, and the log quotes the start of the
  // raw response.
  EXPECT_EQ(api::get_unread_web_notifications(account.data_key).at(0).id, 7u);
  EXPECT_TRUE(debug_log_mentions(
      "2:[ZTALERT] NetworkAPI::get_unread_web_notification() is getting response: \"{\"first\""));
}

// A numeric `after_activation_path` and a missing `data_key` both read as empty here, while the
// parse cases below show that a missing `account_key` or a numeric `data_key` fails.
TEST_F(ResponseReading, ActivationKeysAndThePathAfterIt) {
  answer("/activate", R"({"c":[0,"ok"],"account_key":"A2","after_activation_path":7})");
  api::ActivationResult result = api::perform_activate("", "", "", "");
  EXPECT_EQ(result.account_key, "A2");
  EXPECT_EQ(result.data_key, "");
  EXPECT_EQ(result.after_activation_path, "");

  // The token activation answer has no "c" member and is still accepted.
  answer("/zev/activation", R"({"account_key":"A3","data_key":"D3","after_activation_path":"/welcome"})");
  result = api::activate_with_token("T");
  EXPECT_EQ(result.account_key, "A3");
  EXPECT_EQ(result.data_key, "D3");
  EXPECT_EQ(result.after_activation_path, "/welcome");

  answer("/activate", R"({"c":[0,"ok"],"account_key":"A4"})");
  // Enterprise and silent activation both return only the `account_key` of the /activate answer.
  EXPECT_EQ(api::activate_enterprise("TEAM"), "A4");
  EXPECT_EQ(api::activate_silent(), "A4");
}

TEST_F(ResponseReading, RecordsOfTheOtherOperations) {
  // A `minor` of 4.0 is accepted as 4, while a string `revision` (see the parse cases) fails.
  answer("/client_version/zev",
         R"({"c":[0,"ok"],"current_client_version":{"major":3,"minor":4.0,"revision":1,"build":12}})");
  const api::ClientVersion version = api::get_released_client_version();
  EXPECT_EQ((std::vector<int>{version.major, version.minor, version.revision, version.build}),
            (std::vector<int>{3, 4, 1, 12}));

  // Browser support has no "c" member and comes back as a `DynamicStructure` that is walked by
  // member name and index.
  answer("/api/client_browser_support", R"({"version":3,"browsers":[{"name":"chrome"}]})");
  const ZIRudo::DynamicStructure support = api::get_browser_support_list();
  EXPECT_EQ(support.FindMember("version").AsInteger(), 3);
  EXPECT_EQ(support.FindMember("browsers")[0].FindMember("name").AsString(), "chrome");

  answer("/config", R"({"c":[0,"ok"],"config":{"scan_interval":"00:00:05"}})");
  EXPECT_EQ(api::get_config().FindMember("scan_interval").AsString(), "00:00:05");

  // A `block_apps` that is not a boolean ("yes") reads as false rather than failing.
  answer("/api/block_list",
         R"({"c":[0,"ok"],"blocking_enabled":false,"block_apps":"yes","block_list":["game.exe"],"extended_domain_list":["news.example"],"user_global_state":{"state_type":1}})");
  const api::BlockListResult blocks = api::get_blocked_list(false, 0, nullptr, false, true);
  EXPECT_FALSE(blocks.blocking_enabled);
  EXPECT_FALSE(blocks.block_apps);
  EXPECT_EQ(blocks.block_list, std::vector<std::string>{"game.exe"});
  EXPECT_EQ(blocks.extended_domain_list, std::vector<std::string>{"news.example"});
  EXPECT_EQ(blocks.user_global_state.state_type, 1);

  // An empty array gives state type 0. With several entries the first one wins, and `is_timer`
  // comes from its nested "state" object.
  answer("/api/resource/user_global_states", "[]");
  EXPECT_EQ(api::get_user_global_state(account.data_key).state_type, 0);
  answer("/api/resource/user_global_states", R"([{"state_type":2,"state":{"is_timer":true}},{"state_type":1}])");
  const api::UserGlobalState state = api::get_user_global_state(account.data_key);
  EXPECT_EQ(state.state_type, 2);
  EXPECT_TRUE(state.is_timer);

  // The webview post accepts a 201 and returns the whole body, "c" member included.
  answer("/page/post", R"({"c":[0,"ok"],"session":{"id":9}})", 201);
  EXPECT_EQ(api::post_webview_ajax_request(account.data_key, "/page/post", json::object()),
            json::parse(R"({"c":[0,"ok"],"session":{"id":9}})"));
}

// Each body breaks one rule of its operation's reading; the failure ends as ParseError and
// leaves the operation's own log line.
TEST_F(ResponseReading, JsonErrorsBecomeParseErrors) {
  // Each case pairs a path and body with the call that reads them and the log text that the
  // reading failure must leave.
  struct parse_case {
    const char* path;
    std::string body;
    std::function<void()> call;
    std::string log_prefix;
  };
  // Copied so the lambdas capture a plain string by value rather than the fixture member.
  const std::string data_key = account.data_key;
  // The last case shows that a failure code whose "error" member is a number also ends as
  // `ParseError`, not as a service error.
  const std::vector<parse_case> cases = {
      {"/messages", R"({"c":[0,"ok"],"messages":{"a":1}})", [] { api::get_messages(); },
       "130:[puller::get_messages] Caught nlohmann::json::exception: [json.exception.type_error.302] type must be array, but is object"},
      {"/api/alerts", R"({"c":[0,"ok"],"alerts":[1]})", [] { api::get_alerts(); },
       "130:[API::get_alerts] Caught nlohmann::json::exception: "},
      {"/config", R"({"c":[0,"ok"]})", [] { api::get_config(); },
       "130:[API::get_config] Caught nlohmann::json::exception: "},
      {"/activate", R"({"c":[0,"ok"],"data_key":"D"})", [] { api::activate_silent(); },
       "386:[API::perform_activate] Caught nlohmann::json::exception: "},
      {"/activate", R"({"c":[0,"ok"],"account_key":"A","data_key":5})", [] { api::activate_silent(); },
       "386:[API::perform_activate] Caught nlohmann::json::exception: "},
      {"/zev/activation", "not json", [] { api::activate_with_token("T"); },
       "386:[API::activate_with_token] Caught nlohmann::json::exception: "},
      {"/client_version/zev", R"({"c":[0,"ok"],"current_client_version":{"major":3,"minor":4,"revision":"1","build":2}})",
       [] { api::get_released_client_version(); },
       "386:[API::get_released_client_version] Caught nlohmann::json::exception: "},
      {"/api/client_browser_support", "{", [] { api::get_browser_support_list(); },
       "386:[API::get_browser_support_list] Caught nlohmann::json::exception: "},
      {"/api/resource/web_notifications", R"([{"id":"42","content":{"subject":"S","body":"B"}}])",
       [data_key] { api::get_unread_web_notifications(data_key); },
       "130:[API:get_web_notifications] Caught nlohmann::json::exception: [json.exception.type_error.302] type must be number, but is string"},
      {"/api/resource/web_notifications", R"([{"id":1,"content":{"subject":"S"}}])",
       [data_key] { api::get_unread_web_notifications(data_key); },
       "130:[API:get_web_notifications] Caught nlohmann::json::exception: "},
      {"/api/resource/user_global_states", R"({"state_type":1})",
       [data_key] { api::get_user_global_state(data_key); },
       "130:[API::get_user_global_state] Caught nlohmann::json::exception: "},
      {"/api/block_list", R"({"c":[0,"ok"],"block_list":[],"extended_domain_list":[]})",
       [] { api::get_blocked_list(false, 0, nullptr, false, true); },
       "130:[API::get_blocked_list] Caught nlohmann::json::exception: "},
      {"/api/block_list", R"({"c":[0,"ok"],"blocking_enabled":true,"block_list":[3],"extended_domain_list":[]})",
       [] { api::get_blocked_list(false, 0, nullptr, false, true); },
       "130:[API::get_blocked_list] Caught nlohmann::json::exception: "},
      {"/page", R"([1,)", [data_key] { api::post_webview_ajax_request(data_key, "/page", nullptr); },
       "386:[API::post_webview_ajax_request] Caught nlohmann::json::exception: "},
      {"/messages", R"({"c":[1,"x"],"error":42})", [] { api::get_messages(); },
       "130:[puller::get_messages] Caught nlohmann::json::exception: "},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.body);
    // Cleared for each case, so the log check sees only this case's lines.
    reset_debug_log();
    // The webview post is answered with 201, the status it accepts, so its failure comes from the
    // body and not from the status check.
    answer(entry.path, entry.body, std::string(entry.path) == "/page" ? 201 : 200);
    try {
      entry.call();
      // `ADD_FAILURE` rather than `FAIL` lets the loop go on to the remaining cases.
      ADD_FAILURE() << "nothing raised";
    } catch (const ZIRudo::Network::ParseError& error) {
      // Every reading failure carries the same user-facing invalid-response text, whatever the
      // JSON error was.
      EXPECT_EQ(error.message, status_text("status_error_invalid_response"));
    }
    EXPECT_TRUE(debug_log_mentions(entry.log_prefix)) << entry.log_prefix;
  }
}

TEST_F(ResponseReading, StatusIsCheckedBeforeTheBody) {
  struct status_case {
    const char* path;
    int status;
    std::function<void()> call;
  };
  const std::string data_key = account.data_key;
  // Each operation gets a status it does not accept, which for the time-zone upload includes a
  // 200.
  const std::vector<status_case> cases = {
      {"/messages", 500, [] { api::get_messages(); }},
      {"/api/resource/user_client_events", 200,
       [data_key] { api::upload_tz_event(data_key, {"UTC", 1.5}); }},
      {"/ts_client", 404, [] { api::cache_zev_assistant_html("D", make_scratch_folder("page") + "/zev.html"); }},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.path);
    // The body names an invalid key, yet `UnexpectedHTTPCode` is expected, so the status is judged
    // before the body's error is looked at.
    answer(entry.path, R"({"c":[4,"x"],"error":"Invalid key"})", entry.status);
    try {
      entry.call();
      ADD_FAILURE() << "nothing raised";
    } catch (const ZIRudo::Network::UnexpectedHTTPCode& error) {
      EXPECT_EQ(error.status_code, static_cast<std::uint32_t>(entry.status));
      EXPECT_EQ(error.message, status_text("status_error_invalid_response"));
    }
  }
}

}  // namespace
}  // namespace zt::testing
