/*
 * Builds the sign-in requests to the service and reads their replies into ActivationResult.
 * perform_activate posts a form with the computer's description and at most one set of
 * credentials. activate_enterprise and activate_silent call it and keep only the account key.
 * activate_with_token posts a JSON body to another path instead and reads the reply without the
 * checked-body step. Every request carries the stored account key and must be answered with 200.
 */
#include "ZIRudo/network_api_activation.h"

#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_common.h"
#include "ZIRudo/network_api_replies.h"
#include "ZIRudo/network_client_identity.h"
#include "config/config.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {
namespace {

// Sign-in log lines are written under both the network and the service levels.
constexpr std::uint32_t activation_log_level = zt::log_level::network | zt::log_level::service;

struct computer_fields {
  std::string brand;
  std::string make;
  std::string model;
  std::string platform_version;
};

// Maps the system description onto the service's field names: brand from the manufacturer, make
// from the system type, and platform version from the OS version.
computer_fields describe_computer(const zt::system_description& system) {
  return {system.manufacturer, system.system_type, system.model, system.os_version};
}

}  // namespace

ActivationResult perform_activate(const std::string& username, const std::string& password,
                                  const std::string& two_factor_code,
                                  const std::string& enterprise_key) {
  zt::write_debug_log("[API::perform_activate]", activation_log_level);
  zt::network::request request("/activate", web_host(), stored_account_key());
  add_accept_header(request);
  const computer_fields computer = describe_computer(zt::config::instance().system.get());
  request.add_param("computer[brand]", computer.brand);
  request.add_param("computer[make]", computer.make);
  request.add_param("computer[model]", computer.model);
  request.add_param("computer[platform_version]", computer.platform_version);
  // An enterprise key takes precedence over a user name and password, so giving both a key and a
  // password sends only the key. With neither, only the computer fields and the stored account key
  // are sent.
  if (!enterprise_key.empty()) {
    request.add_param("enterprise_team_key", enterprise_key);
  } else if (!username.empty() && !password.empty()) {
    request.add_param("username", username);
    request.add_param("password", password);
    if (!two_factor_code.empty()) request.add_param("two_factor_auth_code", two_factor_code);
  }
  const auto response = perform_expecting(request, zt::network::method::post, 200);
  return read_activation_reply(response.body, true);
}

std::string activate_enterprise(const std::string& enterprise_key) {
  zt::write_debug_log("[API::activate_enterprise]", activation_log_level);
  return perform_activate("", "", "", enterprise_key).account_key;
}

std::string activate_silent() {
  zt::write_debug_log("[API::activate_silent]", activation_log_level);
  return perform_activate("", "", "", "").account_key;
}

ActivationResult activate_with_token(const std::string& token) {
  zt::write_debug_log("[API::activate_with_token]", activation_log_level);
  zt::network::request request("/zev/activation", web_host(), stored_account_key());
  add_accept_header(request);
  add_json_content_header(request);
  const zt::system_description system = zt::config::instance().system.get();
  const computer_fields computer = describe_computer(system);
  const nlohmann::json body = {
      {"client_version", zt::network::client_version},
      {"computer",
       {{"brand", computer.brand},
        {"make", computer.make},
        {"model", computer.model},
        {"platform_version", computer.platform_version}}},
      {"computer_name", system.computer_name},
      {"os_id", zt::network::client_os_id},
      {"os_username", system.user_name},
      {"token", token},
  };
  // Sends the same computer fields as the form, plus the client version, OS id, computer name and
  // OS user name, as one compact JSON body.
  request.set_body(compact_json(body));
  const auto response = perform_expecting(request, zt::network::method::post, 200);
  return read_activation_reply(response.body, false);
}

}  // namespace ZIRudo::Network::API
