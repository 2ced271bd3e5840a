// Focus sessions and the blocking state against the local service.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_api.h"
#include "ZIRudo/network_exception.h"
#include "integration/client_fixture.h"

namespace zt::testing {
namespace {

namespace api = ZIRudo::Network::API;
using nlohmann::json;

class ServiceFocus : public ClientTest {};

TEST_F(ServiceFocus, SessionStartsAndEndsThroughTheBlockList) {
  // Seeds the account's block list through the control interface, so the client reads it back
  // unchanged.
  local.control.call("PUT", "/control/block_list",
                     {{"account_key", account.account_key},
                      {"blocking_enabled", true},
                      {"block_apps", true},
                      {"block_list", {"game.exe"}},
                      {"extended_domain_list", {"news.example"}}});

  // The first three arguments start a 25-minute session with the given session details, and the
  // answer already shows state type 2 with the timer flag set.
  const api::BlockListResult started = api::get_blocked_list(
      true, 25, {{"focus_session_name", "Deep work"}, {"is_timer", true}}, false, false);
  EXPECT_TRUE(started.blocking_enabled);
  EXPECT_TRUE(started.block_apps);
  EXPECT_EQ(started.block_list, std::vector<std::string>{"game.exe"});
  EXPECT_EQ(started.extended_domain_list, std::vector<std::string>{"news.example"});
  EXPECT_EQ(started.user_global_state.state_type, 2);
  EXPECT_TRUE(started.user_global_state.is_timer);
  // The session is stored by the service under the account, with its name.
  const json sessions = local.control.account(account.account_key).at("focus_sessions");
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_NE(sessions.dump().find("Deep work"), std::string::npos);

  const api::UserGlobalState running = api::get_user_global_state(account.data_key);
  EXPECT_EQ(running.state_type, 2);
  ASSERT_TRUE(running.expiration.has_value());
  ASSERT_TRUE(running.start_time_epoch.has_value());
  // Expiration minus start time is the session length in seconds: 25 minutes times 60 gives 1500.
  EXPECT_EQ(*running.expiration - *running.start_time_epoch, 25 * 60);

  // Passing true as the fourth argument ends the session: the state drops back to 0, both in this
  // answer and in a later fetch.
  EXPECT_EQ(api::get_blocked_list(false, 0, nullptr, true, false).user_global_state.state_type, 0);
  EXPECT_EQ(api::get_user_global_state(account.data_key).state_type, 0);
  // Ending the session leaves the seeded block list in place.
  EXPECT_EQ(api::get_blocked_list(false, 0, nullptr, false, true).block_list,
            std::vector<std::string>{"game.exe"});
}

// The posted JSON is stored by the service under the account together with its path, and the
// answer is the service's ok reply.
TEST_F(ServiceFocus, AssistantPagePostsItsJson) {
  const json answer = api::post_webview_ajax_request(account.data_key, "/api/v1/timers",
                                                     {{"minutes", 5}, {"label", "Tea"}});
  EXPECT_EQ(answer.at("c"), json::array({0, "ok"}));
  const json posts = local.control.account(account.account_key).at("assistant_posts");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].at("path"), "/api/v1/timers");
  EXPECT_EQ(posts[0].at("body"), json({{"minutes", 5}, {"label", "Tea"}}));

  // An unknown data key is rejected with HTTP 401 rather than with a key error.
  try {
    api::post_webview_ajax_request("no-such-key", "/api/v1/timers", json::object());
    FAIL() << "an unknown data key was accepted";
  } catch (const ZIRudo::Network::UnexpectedHTTPCode& error) {
    EXPECT_EQ(error.status_code, 401u);
  }
}

}  // namespace
}  // namespace zt::testing
