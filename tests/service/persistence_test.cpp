// The service keeps its data, its CA and its control token across restarts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "service_fixture.h"
#include "test_data.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

std::string contents_of(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class Persistence : public ServiceTest {};

TEST_F(Persistence, NothingIsLostOnRestart) {
  const auto account = service().seed_account({{"email", "kept@zentlow.test"}});
  const std::string ca = contents_of(service().ca_file());
  const std::string token = service().control_token();
  ASSERT_EQ(
      result_code_of(service().post_form(
          "/collect", account.account_key, {{"gz", "1"}, {"file_uuid", "f1"}},
          {{"file",
            gzip(activity_line("vlc", "film", "", "2024-01-31 20:00:00", "2024-01-31 21:00:00")),
            "f1.ztg", ""}})),
      0);
  service().control("POST", "/control/messages",
                    {{"account_key", account.account_key}, {"codes", {2}}});
  service().control("PUT", "/control/config",
                    {{"account_key", account.account_key}, {"config", {{"backup_log", true}}}});

  restart();

  EXPECT_EQ(contents_of(service().ca_file()), ca) << "clients keep trusting the same CA";
  EXPECT_EQ(service().control_token(), token);
  const json activities = service().activities(account.account_key);
  ASSERT_EQ(activities.size(), 1u);
  EXPECT_EQ(activities[0]["application"], "vlc");
  const json messages = json_of(service().post_form("/messages", account.account_key, {}));
  EXPECT_EQ(messages["messages"], json::array({2}));
  EXPECT_EQ(json_of(service().post_form("/config", account.account_key, {}))["config"],
            (json{{"backup_log", true}}));
  const json duplicate = json_of(service().post_form(
      "/collect", account.account_key, {{"gz", "0"}, {"file_uuid", "f1"}},
      {{"file", activity_line("vlc", "film", "", "2024-01-31 20:00:00", "2024-01-31 21:00:00"),
        "f1.ztc", ""}}));
  EXPECT_EQ(duplicate["stored_rows"], 0);
}

TEST_F(Persistence, CertificateIsTrustedForBothLoopbackNames) {
  for (const char* host : {"127.0.0.1", "localhost"}) {
    const auto reply = service().client(host)->Get("/zev/activation");
    ASSERT_TRUE(reply) << host << ": " << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
  }
  httplib::SSLClient untrusting("127.0.0.1", service().port());
  untrusting.set_ca_cert_path("/dev/null");
  untrusting.enable_server_certificate_verification(true);
  EXPECT_FALSE(untrusting.Get("/zev/activation")) << "only the service's CA vouches for it";
}

}  // namespace
}  // namespace zentlow_service::testing
