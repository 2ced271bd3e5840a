// Faults injected through the control interface, and the control interface's own guards.
#include "faults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "service_fixture.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// pull_messages posts an empty form to /messages for the seeded account; inject sends a fault
// description to the control interface.
class Faults : public ServiceTest {
 protected:
  httplib::Result pull_messages() {
    return service().post_form("/messages", account_.account_key, {});
  }
  void inject(const json& fault) { service().control("POST", "/control/faults", fault); }

  SeededAccount account_ = service().seed_account();
};

// With count 2, exactly two requests get 503 and the third is answered normally with result code
// 0.
TEST_F(Faults, StatusFaultAnswersThatStatusForItsCount) {
  inject({{"path", "/messages"}, {"status", 503}, {"count", 2}});
  for (int i = 0; i < 2; ++i) {
    const auto reply = pull_messages();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 503);
  }
  EXPECT_EQ(result_code_of(pull_messages()), 0) << "the fault is used up";
}

// Parsing with exceptions turned off yields a discarded value for an unreadable body instead of
// throwing.
TEST_F(Faults, MalformedFaultAnswersABodyThatIsNotJson) {
  inject({{"path", "/messages"}, {"malformed", true}});
  const auto reply = pull_messages();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_TRUE(json::parse(reply->body, nullptr, false).is_discarded());
}

// The whole body must be exactly the given result code under c plus the message, with no other
// keys.
TEST_F(Faults, ResultCodeFaultAnswersTheCodeWithTheGivenMessage) {
  inject({{"path", "/messages"}, {"result_code", {4, "invalid"}}, {"message", "Key revoked"}});
  const json body = json_of(pull_messages());
  EXPECT_EQ(body, (json{{"c", {4, "invalid"}}, {"message", "Key revoked"}}));
}

// A dropped connection leaves the Result empty; after the single use, the path answers normally
// again.
TEST_F(Faults, DropFaultEndsTheConnectionWithoutAnAnswer) {
  inject({{"path", "/messages"}, {"drop", true}, {"count", 1}});
  const auto reply = pull_messages();
  EXPECT_FALSE(reply) << "got status " << reply->status;
  EXPECT_EQ(result_code_of(pull_messages()), 0);
}

// The steady clock is used, so the measured wait cannot shrink if the wall clock is changed.
TEST_F(Faults, DelayFaultAnswersNormallyAfterTheDelay) {
  inject({{"path", "/messages"}, {"delay_ms", 300}});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(result_code_of(pull_messages()), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

// The /config fault has no count and would last, so only the DELETE lets /config answer normally
// afterwards.
TEST_F(Faults, FaultsStayOnTheirPathAndAreClearedTogether) {
  inject({{"path", "/config"}, {"status", 500}});
  EXPECT_EQ(result_code_of(pull_messages()), 0);
  service().control("DELETE", "/control/faults");
  EXPECT_EQ(result_code_of(service().post_form("/config", account_.account_key, {})), 0);
}

// parse_fault must throw for each description: no path, a path without a leading slash, no action,
// status 99, status combined with drop, a delay of 60000 ms, a one-element result code, and a
// count of 0.
TEST(FaultDescription, RejectsWhatMakesNoSense) {
  const json bad[] = {
      json{{"status", 500}},
      json{{"path", "messages"}, {"status", 500}},
      json{{"path", "/messages"}},
      json{{"path", "/messages"}, {"status", 99}},
      json{{"path", "/messages"}, {"status", 500}, {"drop", true}},
      json{{"path", "/messages"}, {"delay_ms", 60000}},
      json{{"path", "/messages"}, {"result_code", {4}}},
      json{{"path", "/messages"}, {"drop", true}, {"count", 0}},
  };
  for (const json& description : bad) {
    EXPECT_THROW(parse_fault(description), std::invalid_argument) << description;
  }
}

// The control interface answers 403 with no token or a wrong token. It answers 400 for bodies
// lacking or mistyping required fields and for a body that is not JSON, and 404 for an unknown
// account key.
TEST_F(Faults, ControlNeedsTheTokenAndAnswersBadRequests) {
  const auto without = service().control_raw("POST", "/control/accounts", "{}", "");
  ASSERT_TRUE(without);
  EXPECT_EQ(without->status, 403);
  const auto wrong = service().control_raw("POST", "/control/accounts", "{}", "0000");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 403);

  const std::pair<const char*, json> bad_requests[] = {
      {"/control/faults", json{{"path", "/x"}}},
      {"/control/messages", json{{"account_key", account_.account_key}, {"codes", "1"}}},
      {"/control/alerts", json{{"account_key", account_.account_key}}},
      {"/control/accounts", json{{"email", account_.email}}},
  };
  for (const auto& [path, body] : bad_requests) {
    const auto reply = service().control_raw("POST", path, body.dump(), service().control_token());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << path << ": " << reply->body;
  }
  const auto unknown = service().control_raw("POST", "/control/messages",
                                             json{{"account_key", "nobody"}, {"codes", {1}}}.dump(),
                                             service().control_token());
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  const auto not_json =
      service().control_raw("POST", "/control/accounts", "{", service().control_token());
  ASSERT_TRUE(not_json);
  EXPECT_EQ(not_json->status, 400);
}

}  // namespace
}  // namespace zentlow_service::testing
