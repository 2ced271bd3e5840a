#pragma once
// Optional members of a service response: read only when present with the expected JSON type.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace ZIRudo::Network::API {

using json_type_test = bool (nlohmann::json::*)() const noexcept;

// The member `name` of `object` when `object` is an object and the member passes `test`.
const nlohmann::json* member_if(const nlohmann::json& object, const char* name, json_type_test test);

std::optional<std::int32_t> integer_member(const nlohmann::json& object, const char* name);
std::optional<bool> boolean_member(const nlohmann::json& object, const char* name);
std::optional<std::string> text_member(const nlohmann::json& object, const char* name);

}  // namespace ZIRudo::Network::API
