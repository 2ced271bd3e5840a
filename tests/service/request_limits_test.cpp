// What one request may cost the service: JSON nesting, body size and bodies of unstated size
// are bounded before anything is parsed or kept.
#include <gtest/gtest.h>

#include <functional>

#include "service_fixture.h"
#include "test_data.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// The refusal comes before the body is read, so it may reach a client that is still sending
// and then cannot finish: either way the body was not taken.
void expect_refused(const httplib::Result& result, int status) {
  if (result) {
    EXPECT_EQ(result->status, status) << result->body;
  } else {
    EXPECT_EQ(result.error(), httplib::Error::Write);
  }
}

class RequestLimits : public ServiceTest {
 protected:
  SeededAccount account_ = service().seed_account();
};

// Sends a JSON body as the route's callers do.
using JsonSender = std::function<httplib::Result(
    const RunningService& service, const SeededAccount& account, const std::string& body)>;

struct JsonRoute {
  const char* name;
  JsonSender send;
};

void PrintTo(const JsonRoute& c, std::ostream* out) { *out << c.name; }

JsonSender bearer_post(const char* path) {
  return
      [path](const RunningService& service, const SeededAccount& account, const std::string& body) {
        return service.client()->Post(path, {{"Authorization", "Bearer: " + account.data_key}},
                                      body, "application/json; charset=utf-8");
      };
}

JsonSender control_request(const char* method, const char* path) {
  return
      [method, path](const RunningService& service, const SeededAccount&, const std::string& body) {
        return service.control_raw(method, path, body, service.control_token());
      };
}

class DeeplyNestedJson : public RequestLimits, public ::testing::WithParamInterface<JsonRoute> {};

TEST_P(DeeplyNestedJson, IsRefusedAndTheServiceGoesOn) {
  for (const std::string& body : {nested_arrays(100000), nested_objects(100000)}) {
    const auto reply = GetParam().send(service(), account_, body);
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 400);
    EXPECT_NE(reply->body.find("deeper than 128 levels"), std::string::npos) << reply->body;
  }
  EXPECT_EQ(service().control("GET", "/control/accounts/" + account_.account_key)["email"],
            account_.email);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, DeeplyNestedJson,
    ::testing::Values(
        JsonRoute{"assistant_post", bearer_post("/ts_client/update-focus-session")},
        JsonRoute{"timezone_event", bearer_post("/api/resource/user_client_events")},
        JsonRoute{"token_activation",
                  [](const RunningService& service, const SeededAccount&, const std::string& body) {
                    return service.client()->Post("/zev/activation", body, "application/json");
                  }},
        JsonRoute{"control_accounts", control_request("POST", "/control/accounts")},
        JsonRoute{"control_faults", control_request("POST", "/control/faults")},
        JsonRoute{"control_browser_support", control_request("PUT", "/control/browser_support")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestLimits, JsonAtTheNestingLimitIsTaken) {
  const std::string body = "{\"a\":" + nested_arrays(127) + "}";
  const auto reply = bearer_post("/ts_client/update-focus-session")(service(), account_, body);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 201) << reply->body;
  const json posts =
      service().control("GET", "/control/accounts/" + account_.account_key)["assistant_posts"];
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["body"], json::parse(body));
}

TEST_F(RequestLimits, BodiesOfUnstatedSizeAreRefused) {
  // A chunked body carries no length the payload limit could check.
  const auto chunked = service().client()->Put(
      "/control/installers/chunked.exe", {{"X-Control-Token", service().control_token()}},
      [](std::size_t, httplib::DataSink& sink) {
        sink.write("MZ", 2);
        sink.done();
        return true;
      },
      "application/octet-stream");
  expect_refused(chunked, 411);
  const auto installer = service().client()->Get("/installers/chunked.exe");
  ASSERT_TRUE(installer);
  EXPECT_EQ(installer->status, 404) << "the refused body was kept";

  // A compressed body would be inflated whatever it unpacks to.
  auto compressing = service().client();
  compressing->set_compress(true);
  const auto compressed =
      compressing->Post("/ts_client/feedback", {{"Authorization", "Bearer: " + account_.data_key}},
                        json{{"rating", 4}}.dump(), "application/json");
  expect_refused(compressed, 415);
  EXPECT_TRUE(service()
                  .control("GET", "/control/accounts/" + account_.account_key)["assistant_posts"]
                  .empty());
}

TEST_F(RequestLimits, TheLargestDebugLogFitsAndLargerBodiesDoNot) {
  // The client restarts its debug log once it passes 10 MiB.
  const std::string largest_log(10 * 1024 * 1024 + 64 * 1024, 'l');
  EXPECT_EQ(result_code_of(service().post_form("/debug_log", account_.account_key,
                                               {{"debug_log", largest_log}})),
            0);
  const auto oversized = service().post_form("/debug_log", account_.account_key,
                                             {{"debug_log", std::string(17 * 1024 * 1024, 'l')}});
  ASSERT_TRUE(oversized);
  EXPECT_EQ(oversized->status, 413);
  const json logs =
      service().control("GET", "/control/accounts/" + account_.account_key)["debug_logs"];
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["text"].get<std::string>().size(), largest_log.size());
}

}  // namespace
}  // namespace zentlow_service::testing
