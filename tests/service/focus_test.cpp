// The block-list exchange: focus sessions and block lists.
#include <gtest/gtest.h>

#include "service_fixture.h"
#include "unix_time.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// block_list posts the given form fields to /api/block_list for the seeded account and returns the
// parsed reply.
class Focus : public ServiceTest {
 protected:
  json block_list(const FormFields& fields) {
    return json_of(service().post_form("/api/block_list", account_.account_key, fields));
  }

  SeededAccount account_ = service().seed_account();
};

// The time is taken before the request, so the reported start cannot be earlier. A duration of 25
// is minutes: expiration is 1500 s after the start. The form values "0", "1" and "42" come back as
// false, true and the number 42. A running session has state_type 2, which becomes null after
// end_focus.
TEST_F(Focus, SessionStartsRunsAndEnds) {
  const std::int64_t before = unix_now();
  const json started = block_list({{"focus", "true"},
                                   {"duration", "25"},
                                   {"focus_session_block_apps_sites", "0"},
                                   {"focus_session_name", "Writing"},
                                   {"task_id", "42"},
                                   {"is_timer", "1"}});
  ASSERT_EQ(started["c"][0], 0) << started;
  const json state = started["user_global_state"];
  EXPECT_EQ(state["state_type"], 2);
  EXPECT_GE(state["start_time_epoch"].get<std::int64_t>(), before);
  EXPECT_EQ(state["expiration"].get<std::int64_t>() - state["start_time_epoch"].get<std::int64_t>(),
            25 * 60);
  EXPECT_EQ(state["state"]["block_apps_sites"], false);
  EXPECT_EQ(state["state"]["is_timer"], true);

  // A list_only request returns the running state unchanged.
  EXPECT_EQ(block_list({{"list_only", "true"}})["user_global_state"], state);
  const json ended = block_list({{"end_focus", "true"}});
  EXPECT_TRUE(ended["user_global_state"]["state_type"].is_null());
  EXPECT_TRUE(block_list({{"list_only", "true"}})["user_global_state"]["state_type"].is_null());

  const json sessions =
      service().control("GET", "/control/accounts/" + account_.account_key)["focus_sessions"];
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["duration_minutes"], 25);
  EXPECT_EQ(sessions[0]["options"], (json{{"focus_session_block_apps_sites", false},
                                          {"focus_session_name", "Writing"},
                                          {"task_id", 42},
                                          {"is_timer", true}}));
  EXPECT_TRUE(sessions[0]["ended_at"].is_number());
}

// Before any list is set, blocking is enabled and both lists are empty. After the PUT, a reply
// that starts a session carries the lists exactly as stored.
TEST_F(Focus, RepliesCarryTheAccountsBlockLists) {
  const json defaults = block_list({{"list_only", "true"}});
  EXPECT_EQ(defaults["blocking_enabled"], true);
  EXPECT_EQ(defaults["block_list"], json::array());
  EXPECT_EQ(defaults["extended_domain_list"], json::array());

  service().control("PUT", "/control/block_list",
                    {{"account_key", account_.account_key},
                     {"block_apps", false},
                     {"block_list", {"example.com", "game.exe"}},
                     {"extended_domain_list", {"docs.example.com/sheets"}}});
  const json reply = block_list({{"focus", "true"}, {"duration", "1"}});
  EXPECT_EQ(reply["blocking_enabled"], true);
  EXPECT_EQ(reply["block_apps"], false);
  EXPECT_EQ(reply["block_list"], json::array({"example.com", "game.exe"}));
  EXPECT_EQ(reply["extended_domain_list"], json::array({"docs.example.com/sheets"}));
}

// Each request must be refused with c[0] equal to 1 and an error text. The cases are no mode,
// focus other than "true", a missing, non-numeric or negative duration, is_timer given as "true"
// rather than "1", and a non-numeric v2_project_id. None of the refusals may record a session.
TEST_F(Focus, RejectsRequestsWithoutAUsableMode) {
  const FormFields bad_requests[] = {
      {},
      {{"focus", "yes"}},
      {{"focus", "true"}},
      {{"focus", "true"}, {"duration", "soon"}},
      {{"focus", "true"}, {"duration", "-5"}},
      {{"focus", "true"}, {"duration", "5"}, {"is_timer", "true"}},
      {{"focus", "true"}, {"duration", "5"}, {"v2_project_id", "x"}},
  };
  for (const auto& fields : bad_requests) {
    const json reply = block_list(fields);
    EXPECT_EQ(reply["c"][0], 1) << reply;
    EXPECT_TRUE(reply["error"].is_string());
  }
  EXPECT_TRUE(service()
                  .control("GET", "/control/accounts/" + account_.account_key)["focus_sessions"]
                  .empty());
}

}  // namespace
}  // namespace zentlow_service::testing
