#pragma once
// Which parts of an exchange are secrets, and how they show in the debug log: form fields and
// JSON members by name, credential headers by name. Everything else shows as it is.

#include <string>
#include <string_view>

namespace zt::network {

// The value as the log shows it: shortened when `name` is a secret's field (keys, tokens,
// passwords).
std::string field_for_log(std::string_view name, const std::string& value);

// A credential header (Authorization, Proxy-Authorization) keeps its scheme and shortens the
// credential: "Bearer: 1a2b…". Others unchanged.
std::string header_for_log(std::string_view name, const std::string& value);

// A JSON body with the values of its secret members shortened, at any depth; a body that is
// not JSON is shown as it is.
std::string body_for_log(const std::string& body);

}  // namespace zt::network
