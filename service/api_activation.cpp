// Signing a computer in: by account key, password, team key or sign-in token; the
// released client version and its installers.
#include <nlohmann/json.hpp>

#include "api_routes.h"
#include "client_routes.h"
#include "exchange.h"
#include "json_members.h"
#include "result_codes.h"
#include "store.h"

namespace zentlow_service {

using nlohmann::json;

namespace {

// Both activation exchanges reply with this object: {"account_key": …, "data_key": …}.
json keys_of(const Account& account) {
  return json{{"account_key", account.account_key}, {"data_key", account.data_key}};
}

// Writes the failure reply itself and returns nullopt, so the caller only acts on an account.
std::optional<Account> account_by_password(const httplib::Request& request,
                                           httplib::Response& response, AccountStore& accounts) {
  const SignIn sign_in =
      accounts.sign_in(form_value(request, "username"), form_value(request, "password"),
                       form_value(request, "two_factor_auth_code"));
  switch (sign_in.outcome) {
    case SignInOutcome::signed_in:
      return sign_in.account;
    case SignInOutcome::two_factor_required:
      reply_result(response, kTwoFactorRequired, "A two-factor authentication code is required");
      return std::nullopt;
    case SignInOutcome::wrong_two_factor:
      reply_result(response, kWrongCredentials, "Wrong two-factor authentication code");
      return std::nullopt;
    // Breaks out of the switch and falls through to the generic "Wrong email or password" reply
    // below, which also covers any outcome not listed.
    case SignInOutcome::wrong_credentials:
      break;
  }
  reply_result(response, kWrongCredentials, "Wrong email or password");
  return std::nullopt;
}

// The three ways of "/activate": a team key, a user name with password, or the account key
// of the common fields alone (re-registering the computer).
void activate(const httplib::Request& request, httplib::Response& response, Store& store) {
  AccountStore& accounts = store.accounts();
  // The device is read before the branch, because every path that finds an account registers the
  // same device.
  const Device device = device_from_form(request);
  std::optional<Account> account;
  // A team key takes precedence: when it is present, any user name, password or account key in the
  // same form is ignored.
  const std::string team_key = form_value(request, "enterprise_team_key");
  if (!team_key.empty()) {
    const auto team = accounts.find_team(team_key);
    if (!team) {
      reply_result(response, kInvalidKey, "Invalid enterprise team key");
      return;
    }
    // Unlike the other branches, this one replies only when the team key is unknown. An account
    // from team_member goes on to registration below.
    account = accounts.team_member(*team, device);
  } else if (!form_value(request, "username").empty() && !form_value(request, "password").empty()) {
    account = account_by_password(request, response, accounts);
  } else {
    account = accounts.find_by_account_key(form_value(request, "account_key"));
    if (!account) {
      reply_result(response, kInvalidKey, "Invalid account key");
    }
  }
  // Each failing branch has already written its reply, so registration and the success reply
  // happen only when an account was found.
  if (account) {
    accounts.register_device(account->id, device);
    reply_success(response, keys_of(*account));
  }
}

void activate_with_token(const httplib::Request& request, httplib::Response& response,
                         Store& store) {
  // read_json_body returns empty when the body cannot be used, and this handler then adds no reply
  // of its own.
  const auto parsed = read_json_body(request, response);
  if (!parsed) {
    return;
  }
  const json& body = *parsed;
  if (!body.is_object()) {
    reply_error(response, 400, "The body must be a JSON object");
    return;
  }
  const auto grant = store.accounts().redeem_token(text_member(body, "token"));
  if (!grant) {
    // The 401 carries the same "c" pair of code and text that the form exchanges use, plus a
    // readable "error".
    reply_json(response, 401,
               json{{"c", json::array({kInvalidKey, "invalid token"})},
                    {"error", "The sign-in token is unknown, used or expired"}});
    return;
  }
  // Brand, make, model and platform version come from the nested "computer" object, while the
  // name, OS user and client version come from the top level of the body.
  const json computer = any_member(body, "computer");
  store.accounts().register_device(
      grant->account.id,
      Device{text_member(body, "computer_name"), text_member(body, "os_username"),
             text_member(computer, "brand"), text_member(computer, "make"),
             text_member(computer, "model"), text_member(computer, "platform_version"),
             text_member(body, "client_version")});
  json reply = keys_of(grant->account);
  // Unlike "/activate", this reply also tells the client where to go after activation.
  reply["after_activation_path"] = grant->after_activation_path;
  reply_success(response, reply);
}

}  // namespace

void register_activation_routes(ClientRoutes& routes, Store& store) {
  routes.post("/activate", [&store](const httplib::Request& request, httplib::Response& response) {
    activate(request, response, store);
  });
  routes.post("/zev/activation",
              [&store](const httplib::Request& request, httplib::Response& response) {
                activate_with_token(request, response, store);
              });
  routes.post(
      "/client_version/zev", [&store](const httplib::Request&, httplib::Response& response) {
        reply_success(response,
                      json{{"current_client_version", store.service_settings().client_version()}});
      });
  // The pattern admits only letters, digits, dot, underscore and hyphen, and matches[1] is that
  // captured name.
  routes.get(R"(/installers/([A-Za-z0-9._-]+))",
             [&store](const httplib::Request& request, httplib::Response& response) {
               const auto installer = store.service_settings().installer(request.matches[1]);
               if (!installer) {
                 reply_error(response, 404, "No such installer");
                 return;
               }
               // The installer is sent as raw bytes, with no check of what the client expects.
               response.set_content(*installer, "application/octet-stream");
             });
}

}  // namespace zentlow_service
