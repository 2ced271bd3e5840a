#pragma once
#include <httplib.h>

#include <cstdint>
#include <optional>

#include "account_store.h"

namespace zentlow_service {

struct FormCaller {
  Account account;
  std::int64_t device_id = 0;
};

// The account of the form's "account_key", with the device of the common form fields
// recorded under it. Without such an account, answers result code 4 and returns nothing.
std::optional<FormCaller> authenticate_form(const httplib::Request& request,
                                            httplib::Response& response, AccountStore& accounts);

// The account of the bearer data key. Without one, answers 401 and returns nothing: these
// exchanges carry no "c", so the status is what the client checks.
std::optional<Account> authenticate_bearer(const httplib::Request& request,
                                           httplib::Response& response, AccountStore& accounts);

}  // namespace zentlow_service
