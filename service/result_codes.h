#pragma once

namespace zentlow_service {

// Element 0 of the "c" member of a reply. The client raises its generic error for 1 to 3,
// treats 4 as a rejected key (and signs out) and 5 as a second factor being needed.
enum ResultCode : int {
  kSuccess = 0,
  kBadRequest = 1,
  kWrongCredentials = 2,
  kServiceError = 3,
  kInvalidKey = 4,
  kTwoFactorRequired = 5,
};

}  // namespace zentlow_service
