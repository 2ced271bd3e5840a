// Signing in against the local service: by account key, password with or without a second
// factor, enterprise team key and sign-in token.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_activation_service.h"
#include "ZIRudo/network_api.h"
#include "ZIRudo/network_exception.h"
#include "integration/client_fixture.h"

namespace zt::testing {
namespace {

namespace api = ZIRudo::Network::API;
using nlohmann::json;

// Fixes the computer details that activation reports, so the device record stored by the service
// can be compared field by field.
class ServiceActivation : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // user, computer, manufacturer, system type, model, operating-system version
    settings.system.set({"bob", "DESK-9", "Acme", "x64-based PC", "Model 9", "10.0.22631"});
  }
};

// `perform_activate` with all-empty credentials uses the fixture's stored account and returns its
// keys.
TEST_F(ServiceActivation, SilentActivationRegistersThisComputer) {
  const api::ActivationResult result = api::perform_activate("", "", "", "");
  EXPECT_EQ(result.account_key, account.account_key);
  EXPECT_EQ(result.data_key, account.data_key);
  EXPECT_EQ(api::activate_silent(), account.account_key);

  // The two activations above still leave a single device entry, holding the fixture's system
  // details and the client version.
  const json devices = local.control.account(account.account_key).at("devices");
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0], json::parse(R"({"computer_name":"DESK-9","os_username":"bob","brand":"Acme",
      "make":"x64-based PC","model":"Model 9","platform_version":"10.0.22631","client_version":"3.4.0.9"})"));
}

TEST_F(ServiceActivation, PasswordWithSecondFactor) {
  const seeded_account guarded_account = local.control.create_account(
      {{"email", "ann@example.com"}, {"password", "pw"}, {"two_factor_code", "123456"}});
  // Clearing the stored key makes the activation go by email and password alone.
  settings.account_key.set("");

  // Without a code the service asks for the second factor, which surfaces as `TwoFactorRequired`.
  EXPECT_THROW(api::perform_activate("ann@example.com", "pw", "", ""), ZIRudo::Network::TwoFactorRequired);
  try {
    api::perform_activate("ann@example.com", "wrong", "", "");
    FAIL() << "a wrong password was accepted";
  } catch (const ZIRudo::Network::InvalidKey&) {
    FAIL() << "a wrong password is not a rejected key";
  } catch (const ZIRudo::Network::Exception& error) {
    EXPECT_EQ(error.message, "Wrong email or password");
  }
  const api::ActivationResult result = api::perform_activate("ann@example.com", "pw", "123456", "");
  EXPECT_EQ(result.account_key, guarded_account.account_key);
  EXPECT_EQ(result.data_key, guarded_account.data_key);
}

TEST_F(ServiceActivation, EnterpriseTeamKey) {
  const std::string team_key =
      local.control.call("POST", "/control/teams", {{"name", "Team"}}).at("team_key").get<std::string>();
  // Cleared so the member key can only come from the team key.
  settings.account_key.set("");
  const std::string member_key = api::activate_enterprise(team_key);
  EXPECT_FALSE(member_key.empty());
  // The new member account gets this computer registered under it.
  EXPECT_EQ(local.control.account(member_key).at("devices").at(0).at("computer_name"), "DESK-9");

  // An unknown team key raises `InvalidKey` with the service's message.
  try {
    api::activate_enterprise("not-a-team");
    FAIL() << "an unknown team key was accepted";
  } catch (const ZIRudo::Network::InvalidKey& error) {
    EXPECT_EQ(error.message, "Invalid enterprise team key");
  }
}

TEST_F(ServiceActivation, SignInTokenIsGoodOnce) {
  const std::string token =
      local.control.call("POST", "/control/tokens",
                         {{"account_key", account.account_key}, {"after_activation_path", "/welcome"}})
          .at("token")
          .get<std::string>();
  settings.account_key.set("");
  const api::ActivationResult result = api::activate_with_token(token);
  EXPECT_EQ(result.account_key, account.account_key);
  EXPECT_EQ(result.data_key, account.data_key);
  EXPECT_EQ(result.after_activation_path, "/welcome");
  EXPECT_EQ(local.control.account(account.account_key).at("devices").at(0).at("model"), "Model 9");

  // A second use of the same token is rejected with HTTP 401, so tokens are single-use.
  try {
    api::activate_with_token(token);
    FAIL() << "a used token was accepted";
  } catch (const ZIRudo::Network::UnexpectedHTTPCode& error) {
    EXPECT_EQ(error.status_code, 401u);
  }
}

// The settings-facing service wraps the same API calls.
TEST_F(ServiceActivation, ActivationServiceForTheSettings) {
  network_activation_service service;
  EXPECT_NO_THROW(service.activate_silent());
  const std::string team_key =
      local.control.call("POST", "/control/teams", {{"name", "Team"}}).at("team_key").get<std::string>();
  EXPECT_FALSE(service.activate_enterprise(team_key).empty());

  // A stored account key the service does not know makes silent activation raise `InvalidKey`.
  settings.account_key.set("0123abcd");
  EXPECT_THROW(service.activate_silent(), ZIRudo::Network::InvalidKey);
}

}  // namespace
}  // namespace zt::testing
