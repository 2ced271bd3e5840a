// What the client pulls: message codes, settings, alerts, notifications, the global state,
// the browser support list and the Assistant page.
#include <gtest/gtest.h>

#include "service_fixture.h"
#include "unix_time.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

class Sync : public ServiceTest {
 protected:
  json pull(const char* path) {
    return json_of(service().post_form(path, account_.account_key, {}));
  }
  json snapshot() { return service().control("GET", "/control/accounts/" + account_.account_key); }

  SeededAccount account_ = service().seed_account();
};

TEST_F(Sync, MessageCodesAreDeliveredOnceInQueueOrder) {
  service().control("POST", "/control/messages",
                    {{"account_key", account_.account_key}, {"codes", {7, 1, 7, 3}}});
  const json first = pull("/messages");
  EXPECT_EQ(first["c"][0], 0);
  EXPECT_EQ(first["messages"], json::array({7, 1, 3}));
  EXPECT_TRUE(pull("/messages")["messages"].empty());
}

TEST_F(Sync, ControlChangesQueueTheCodeThatMakesTheClientFetch) {
  service().control("POST", "/control/alerts",
                    {{"account_key", account_.account_key}, {"message", "Stand up"}});
  service().control("PUT", "/control/config",
                    {{"account_key", account_.account_key}, {"config", {{"backup_log", true}}}});
  service().control("PUT", "/control/block_list",
                    {{"account_key", account_.account_key}, {"block_list", {"example.com"}}});
  service().control("POST", "/control/notifications",
                    {{"account_key", account_.account_key}, {"subject", "s"}, {"body", "b"}});
  EXPECT_EQ(pull("/messages")["messages"], json::array({1, 2, 5, 7}));
}

TEST_F(Sync, AlertsAreDeliveredOnceWithTheirLinkBetweenBackticks) {
  service().control("POST", "/control/alerts",
                    {{"account_key", account_.account_key},
                     {"message", "Meeting soon "},
                     {"url", "https://meet.example.com/x"}});
  service().control("POST", "/control/alerts",
                    {{"account_key", account_.account_key}, {"message", "Take a break"}});
  const json alerts = pull("/api/alerts");
  EXPECT_EQ(alerts["c"][0], 0);
  EXPECT_EQ(alerts["alerts"],
            json::array({"Meeting soon `https://meet.example.com/x`", "Take a break"}));
  EXPECT_TRUE(pull("/api/alerts")["alerts"].empty());
}

TEST_F(Sync, ConfigIsTheAccountsSettings) {
  EXPECT_EQ(pull("/config")["config"], json::object());
  const json config{{"push_interval", "00:01:00"}, {"whitelist", {"example.com"}}};
  service().control("PUT", "/control/config",
                    {{"account_key", account_.account_key}, {"config", config}});
  EXPECT_EQ(pull("/config")["config"], config);
}

TEST_F(Sync, GlobalStateComesWithMessagesAndOnItsOwn) {
  const auto state_now = [&] {
    const json from_messages = pull("/messages")["global_state"];
    const json own =
        json_of(service().get_with_key("/api/resource/user_global_states", account_.data_key));
    EXPECT_EQ(from_messages.size(), 1u);
    EXPECT_EQ(own.size(), 1u);
    EXPECT_EQ(from_messages[0]["state_type"], own[0]["state_type"]);
    return own[0];
  };
  EXPECT_TRUE(state_now()["state_type"].is_null());

  const std::int64_t now = unix_now();
  service().control("PUT", "/control/global_state",
                    {{"account_key", account_.account_key},
                     {"global_state",
                      {{"state_type", 1},
                       {"start_time_epoch", now},
                       {"expiration", now + 600},
                       {"state", {{"block_apps_sites", false}}}}}});
  const json blocking = state_now();
  EXPECT_EQ(blocking["state_type"], 1);
  EXPECT_EQ(blocking["expiration"], now + 600);
  EXPECT_EQ(blocking["state"]["block_apps_sites"], false);

  service().control(
      "PUT", "/control/global_state",
      {{"account_key", account_.account_key},
       {"global_state",
        {{"state_type", 2}, {"start_time_epoch", now - 600}, {"expiration", now - 1}}}});
  EXPECT_TRUE(state_now()["state_type"].is_null()) << "an expired state is over";

  const auto rejected = service().control_raw(
      "PUT", "/control/global_state",
      json{{"account_key", account_.account_key}, {"global_state", {{"state_type", 3}}}}.dump(),
      service().control_token());
  ASSERT_TRUE(rejected);
  EXPECT_EQ(rejected->status, 400);
}

TEST_F(Sync, WebNotificationsCarryTheirMeetingPart) {
  const json meeting{{"account_key", account_.account_key},
                     {"subject", "Standup"},
                     {"body", "Daily"},
                     {"icon", "meeting"},
                     {"meeting_url", "https://meet.example.com/d"},
                     {"expires_at", "2030-01-01T10:00:00Z"}};
  const std::int64_t meeting_id =
      service().control("POST", "/control/notifications", meeting)["id"];
  const std::int64_t note_id = service().control(
      "POST", "/control/notifications",
      {{"account_key", account_.account_key}, {"subject", "Note"}, {"body", "Hi"}})["id"];
  EXPECT_GT(note_id, meeting_id);

  const json list = json_of(
      service().get_with_key("/api/resource/web_notifications?filter=unread", account_.data_key));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["id"], meeting_id);
  EXPECT_EQ(list[0]["content"]["subject"], "Standup");
  EXPECT_EQ(list[0]["content"]["icon"], "meeting");
  EXPECT_EQ(list[0]["content"]["data"]["meeting_url"], "https://meet.example.com/d");
  EXPECT_EQ(list[0]["expires_at"], "2030-01-01T10:00:00Z");
  EXPECT_EQ(list[1]["content"], (json{{"subject", "Note"}, {"body", "Hi"}}));
  EXPECT_FALSE(list[1].contains("expires_at"));
}

TEST_F(Sync, BearerExchangesRefuseAWrongDataKey) {
  for (const char* path : {"/api/resource/web_notifications?filter=unread",
                           "/api/resource/user_global_states", "/ts_client"}) {
    for (const std::string& key : {std::string(), std::string("wrong"), account_.account_key}) {
      const auto reply = service().get_with_key(path, key);
      ASSERT_TRUE(reply) << path;
      EXPECT_EQ(reply->status, 401) << path << " with key '" << key << "'";
    }
  }
}

TEST_F(Sync, FormExchangesAnswerResultCodeFourForAWrongAccountKey) {
  for (const char* path : {"/messages", "/config", "/api/alerts", "/api/block_list", "/collect"}) {
    for (const std::string& key : {std::string(), std::string("wrong"), account_.data_key}) {
      EXPECT_EQ(result_code_of(service().post_form(path, key, {})), 4) << path;
    }
  }
}

TEST_F(Sync, BrowserSupportListIsTheDefaultUntilSet) {
  const auto fetch = [&] {
    return json_of(
        service().client()->Get("/api/client_browser_support?os_id=1&browser_support_version=1"));
  };
  const json list = fetch();
  EXPECT_FALSE(list.contains("c"));
  EXPECT_EQ(list["chrome"]["paths"][0]["id"], "websocket");
  EXPECT_EQ(list["firefox"]["paths"][2]["allow_unfocused_url_text"], true);
  EXPECT_EQ(list["microsoftedge"]["paths"][0]["use_system_collapsed"], true);

  const json custom{{"chrome", {{"process_name", "chrome"}, {"paths", {{{"id", "websocket"}}}}}}};
  service().control("PUT", "/control/browser_support", custom);
  EXPECT_EQ(fetch(), custom);
}

TEST_F(Sync, AssistantPageImplementsTheHostFunctions) {
  const auto page = service().get_with_key("/ts_client", account_.data_key);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  for (const char* needed :
       {"window.ZEV.client", "ping: function () { return \"pong\"; }", "clientVersion",
        "handleVisible", "handleInvisible", "dataStatus", "swapFocus", "swapPause", "puller",
        "openOfflineTimeWindow", "openFocusSessionWindow", "setGlobalState", "timerTick",
        "assistant_ready"}) {
    EXPECT_NE(page->body.find(needed), std::string::npos) << needed;
  }
}

}  // namespace
}  // namespace zentlow_service::testing
