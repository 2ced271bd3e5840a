#include "ZIRudo/network_log_secrets.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "core/ascii_case.h"
#include "core/secret_text.h"

namespace zt::network {
namespace {

// The names the client and the service give secrets in forms and JSON bodies.
constexpr std::array<std::string_view, 8> secret_fields{
    "account_key", "data_key", "token", "password", "two_factor_auth_code", "enterprise_team_key",
    "proxy_password", "proxy_password_hash"};

constexpr std::array<std::string_view, 2> credential_headers{"authorization", "proxy-authorization"};

template <std::size_t count>
bool is_one_of(std::string_view name, const std::array<std::string_view, count>& names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view known) { return equal_ignoring_ascii_case(name, known); });
}

// Whether any member was shortened.
bool shorten_secret_members(nlohmann::json& value) {
  bool shortened = false;
  if (value.is_array()) {
    for (auto& element : value) shortened = shorten_secret_members(element) || shortened;
    return shortened;
  }
  if (!value.is_object()) return false;
  for (auto member = value.begin(); member != value.end(); ++member) {
    if (member->is_string() && is_one_of(member.key(), secret_fields)) {
      *member = secret_for_log(member->get_ref<const std::string&>());
      shortened = true;
    } else {
      shortened = shorten_secret_members(*member) || shortened;
    }
  }
  return shortened;
}

}  // namespace

std::string field_for_log(std::string_view name, const std::string& value) {
  return is_one_of(name, secret_fields) ? secret_for_log(value) : value;
}

std::string header_for_log(std::string_view name, const std::string& value) {
  if (!is_one_of(name, credential_headers)) return value;
  // "Scheme credential" (the service's own form is "Bearer: credential").
  const auto space = value.find(' ');
  if (space == std::string::npos) return secret_for_log(value);
  return value.substr(0, space + 1) + secret_for_log(std::string_view(value).substr(space + 1));
}

std::string body_for_log(const std::string& body) {
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  // A body without secrets keeps its own form.
  if (parsed.is_discarded() || !shorten_secret_members(parsed)) return body;
  return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zt::network
