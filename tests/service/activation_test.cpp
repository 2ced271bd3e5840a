// Signing a computer in, and what the service offers for updates.
#include <gtest/gtest.h>

#include <regex>

#include "service_fixture.h"

namespace zentlow_service::testing {
namespace {

using nlohmann::json;

// The member initializers seed two accounts when each test's fixture is built. Only guarded_ needs
// a second-factor code.
class Activation : public ServiceTest {
 protected:
  SeededAccount plain_ =
      service().seed_account({{"email", "plain@zentlow.test"}, {"password", "secret"}});
  SeededAccount guarded_ = service().seed_account(
      {{"email", "guarded@zentlow.test"}, {"password", "secret"}, {"two_factor_code", "123456"}});
};

struct ActivateCase {
  const char* name;
  // When false, the literal "wrong-key" is sent in place of plain_'s account key.
  bool with_account_key;
  FormFields fields;
  // The expected first element of the "c" array, where 0 means the keys come back.
  int expected_code;
  const char* expected_email;  // whose keys come back on success
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ActivateCase& c, std::ostream* out) { *out << c.name; }

class ActivateWays : public Activation, public ::testing::WithParamInterface<ActivateCase> {};

TEST_P(ActivateWays, AnswersKeysOrTheResultCode) {
  const ActivateCase& c = GetParam();
  // The second argument is the account key the form carries; an empty string is used for team
  // activation below.
  const auto reply = service().post_form(
      "/activate", c.with_account_key ? plain_.account_key : "wrong-key", c.fields);
  const json body = json_of(reply);
  ASSERT_EQ(body["c"][0], c.expected_code) << body;
  // Failed activations must carry a string error and no keys.
  if (c.expected_code != 0) {
    EXPECT_FALSE(body.contains("account_key"));
    EXPECT_TRUE(body["error"].is_string());
    return;
  }
  // Only two emails appear in the successful cases, so any other value selects plain_.
  const SeededAccount& expected =
      std::string(c.expected_email) == "guarded@zentlow.test" ? guarded_ : plain_;
  EXPECT_EQ(body["account_key"], expected.account_key);
  EXPECT_EQ(body["data_key"], expected.data_key);
}

// Credentials are judged even alongside a valid key: a wrong password or unknown user gives 2, as
// does a wrong second factor. A missing second factor gives 5, and an unknown account or team key
// gives 4. The last lambda names each case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivateWays,
    ::testing::Values(ActivateCase{"account_key", true, {}, 0, "plain@zentlow.test"},
                      ActivateCase{"wrong_account_key", false, {}, 4, ""},
                      ActivateCase{"password",
                                   false,
                                   {{"username", "plain@zentlow.test"}, {"password", "secret"}},
                                   0,
                                   "plain@zentlow.test"},
                      ActivateCase{"wrong_password",
                                   true,
                                   {{"username", "plain@zentlow.test"}, {"password", "guess"}},
                                   2,
                                   ""},
                      ActivateCase{"unknown_user",
                                   true,
                                   {{"username", "nobody@zentlow.test"}, {"password", "secret"}},
                                   2,
                                   ""},
                      ActivateCase{"second_factor_missing",
                                   false,
                                   {{"username", "guarded@zentlow.test"}, {"password", "secret"}},
                                   5,
                                   ""},
                      ActivateCase{"second_factor_wrong",
                                   false,
                                   {{"username", "guarded@zentlow.test"},
                                    {"password", "secret"},
                                    {"two_factor_auth_code", "000000"}},
                                   2,
                                   ""},
                      ActivateCase{"second_factor_right",
                                   false,
                                   {{"username", "guarded@zentlow.test"},
                                    {"password", "secret"},
                                    {"two_factor_auth_code", "123456"}},
                                   0,
                                   "guarded@zentlow.test"},
                      ActivateCase{
                          "unknown_team_key", true, {{"enterprise_team_key", "nope"}}, 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Activation, RecordsTheComputerUnderTheAccount) {
  // computer_name, os_username and client_version are not among these fields, so the values
  // checked below arrive with post_form's own parameters.
  ASSERT_EQ(result_code_of(service().post_form("/activate", plain_.account_key,
                                               {{"computer[brand]", "Acme"},
                                                {"computer[model]", "X1"},
                                                {"computer[platform_version]", "10.0"}})),
            0);
  // The control snapshot lists the computers recorded under the account.
  const json devices =
      service().control("GET", "/control/accounts/" + plain_.account_key)["devices"];
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]["computer_name"], "DESK-1");
  EXPECT_EQ(devices[0]["os_username"], "robin");
  EXPECT_EQ(devices[0]["brand"], "Acme");
  EXPECT_EQ(devices[0]["model"], "X1");
  EXPECT_EQ(devices[0]["client_version"], "3.4.0.9");
}

TEST_F(Activation, TeamKeyGivesEachComputerUserItsOwnAccount) {
  const std::string team_key =
      service().control("POST", "/control/teams", {{"name", "Ops"}})["team_key"];
  // Team activation sends no account key, only the team key and a computer name.
  const auto activate = [&](const std::string& computer) {
    return json_of(service().post_form(
        "/activate", "", {{"enterprise_team_key", team_key}, {"computer_name", computer}}));
  };
  const json first = activate("DESK-1");
  ASSERT_EQ(first["c"][0], 0) << first;
  // The same computer name returns the same account, while a different one gets a new account.
  EXPECT_EQ(activate("DESK-1")["account_key"], first["account_key"]);
  EXPECT_NE(activate("DESK-2")["account_key"], first["account_key"]);
}

TEST_F(Activation, TokenSignsInOnceAndRecordsTheComputer) {
  const json issued = service().control(
      "POST", "/control/tokens",
      {{"account_key", plain_.account_key}, {"after_activation_path", "/welcome"}});
  EXPECT_EQ(issued["uri"], "zentlow://activate?token=" + issued["token"].get<std::string>());
  const json request{
      {"client_version", "3.4.0.9"},
      {"computer", {{"brand", "Acme"}, {"make", "A"}, {"model", "M"}, {"platform_version", "11"}}},
      {"computer_name", "LAPTOP"},
      {"os_id", "1"},
      {"os_username", "kim"},
      {"token", issued["token"]}};
  const auto reply =
      service().client()->Post("/zev/activation", request.dump(), "application/json");
  const json body = json_of(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(body["account_key"], plain_.account_key);
  EXPECT_EQ(body["data_key"], plain_.data_key);
  EXPECT_EQ(body["after_activation_path"], "/welcome");

  const json devices =
      service().control("GET", "/control/accounts/" + plain_.account_key)["devices"];
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]["computer_name"], "LAPTOP");
  EXPECT_EQ(devices[0]["platform_version"], "11");

  const auto again =
      service().client()->Post("/zev/activation", request.dump(), "application/json");
  ASSERT_TRUE(again);
  // The token was already used above, so the second attempt is refused with 401.
  EXPECT_EQ(again->status, 401);
  const auto not_json = service().client()->Post("/zev/activation", "token=x", "application/json");
  ASSERT_TRUE(not_json);
  // A body that is not JSON is refused with 400 rather than being read as a form.
  EXPECT_EQ(not_json->status, 400);
}

TEST_F(Activation, SignInPageIssuesATokenThatActivates) {
  const auto form = service().client()->Get("/zev/activation");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 200);
  EXPECT_NE(form->body.find("action=\"/zev/sign_in\""), std::string::npos);

  const auto wrong = service().client()->Post(
      "/zev/sign_in", httplib::Params{{"email", "plain@zentlow.test"}, {"password", "x"}});
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  // A failed sign-in answers 401 and the page contains no activation link.
  EXPECT_EQ(wrong->body.find("zentlow://"), std::string::npos);

  const auto signed_in = service().client()->Post(
      "/zev/sign_in", httplib::Params{{"email", "plain@zentlow.test"}, {"password", "secret"}});
  ASSERT_TRUE(signed_in);
  std::smatch link;
  // Captures the hex token from the link on the signed-in page.
  ASSERT_TRUE(std::regex_search(signed_in->body, link,
                                std::regex("href=\"zentlow://activate\\?token=([0-9a-f]+)\"")))
      << signed_in->body;
  const json body = json_of(service().client()->Post(
      "/zev/activation", json{{"token", link[1].str()}}.dump(), "application/json"));
  EXPECT_EQ(body["account_key"], plain_.account_key);
  // Tokens from the sign-in page carry "/" as their after-activation path.
  EXPECT_EQ(body["after_activation_path"], "/");
}

TEST_F(Activation, OffersTheReleasedVersionAndItsInstaller) {
  const auto version = [&] {
    return json_of(service().post_form("/client_version/zev", "",
                                       {{"environment", "1"}}))["current_client_version"];
  };
  EXPECT_EQ(version(), (json{{"major", 3}, {"minor", 4}, {"revision", 0}, {"build", 9}}));
  service().control("PUT", "/control/client_version",
                    {{"major", 3}, {"minor", 4}, {"revision", 0}, {"build", 10}});
  EXPECT_EQ(version()["build"], 10);

  const std::string path = "/installers/ZentlowInstaller_X.exe";
  // Before the installer is stored, the path answers 404.
  const auto missing = service().client()->Get(path.c_str());
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // The explicit length 13 keeps the embedded NUL, which must survive the round trip.
  const std::string installer("MZ\0\x01installer", 13);
  // Stored through the raw control call, authorized with the control token.
  const auto stored = service().control_raw("PUT", "/control/installers/ZentlowInstaller_X.exe",
                                            installer, service().control_token());
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->status, 200) << stored->body;
  const auto download = service().client()->Get(path.c_str());
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_EQ(download->body, installer);
}

}  // namespace
}  // namespace zentlow_service::testing
