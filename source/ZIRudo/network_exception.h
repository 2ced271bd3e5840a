#pragma once
// The only way network failures reach callers. Each member carries a text that can be shown to
// the user as it is; catch sites read `message`, not what().

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace ZIRudo::Network {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message);

  std::string message;

 protected:
  // Every construction (not a copy) leaves one line in the debug log naming the class.
  Exception(const char* class_name, std::string message);
};

namespace detail {

// A member of the family that adds nothing to Exception but the name it logs.
template <const char* class_name>
class named_exception : public Exception {
 public:
  explicit named_exception(std::string message) : Exception(class_name, std::move(message)) {}
};

inline constexpr char invalid_key_name[] = "InvalidKey";
inline constexpr char two_factor_required_name[] = "TwoFactorRequired";
inline constexpr char parse_error_name[] = "ParseError";
inline constexpr char curl_error_name[] = "CurlError";

}  // namespace detail

// The service rejected the account key.
using InvalidKey = detail::named_exception<detail::invalid_key_name>;
// The service wants a second sign-in factor.
using TwoFactorRequired = detail::named_exception<detail::two_factor_required_name>;
// The response body could not be read as the expected JSON.
using ParseError = detail::named_exception<detail::parse_error_name>;
// The transport failed before any HTTP status arrived.
using CurlError = detail::named_exception<detail::curl_error_name>;

class UnexpectedHTTPCode : public Exception {
 public:
  UnexpectedHTTPCode(std::uint32_t status_code, std::string message);

  std::uint32_t status_code;
};

}  // namespace ZIRudo::Network
