/*
 * Identifies the account behind a client exchange, either from the form's "account_key" or from
 * the bearer data key. On failure each function writes the reply itself, so a handler only has to
 * return when nothing comes back.
 */
#include "client_auth.h"

#include "exchange.h"
#include "result_codes.h"

namespace zentlow_service {

std::optional<FormCaller> authenticate_form(const httplib::Request& request,
                                            httplib::Response& response, AccountStore& accounts) {
  auto account = accounts.find_by_account_key(form_value(request, "account_key"));
  if (!account) {
    reply_result(response, kInvalidKey, "Invalid account key");
    return std::nullopt;
  }
  // Only a known account gets the caller's device recorded, and its id travels with the account to
  // the handler.
  const auto device_id = accounts.register_device(account->id, device_from_form(request));
  return FormCaller{*account, device_id};
}

std::optional<Account> authenticate_bearer(const httplib::Request& request,
                                           httplib::Response& response, AccountStore& accounts) {
  auto account = accounts.find_by_data_key(bearer_key(request));
  if (!account) {
    reply_error(response, 401, "Invalid data key");
  }
  return account;
}

}  // namespace zentlow_service
