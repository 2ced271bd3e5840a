#pragma once
// Optional members of a service response, read only when present with the expected JSON type,
// and the numbers a response must hold.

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

// A number the reply must hold, converted as the JSON library converts it (a fraction is cut,
// a wider integer keeps its low bits, a text is the library's type error), except a fraction
// beyond T's range, whose conversion is undefined: that one is the library's out_of_range
// error. The operations report either as a malformed reply. Defined for std::int32_t and
// std::uint64_t.
template <class T>
T required_number(const nlohmann::json& value);

}  // namespace ZIRudo::Network::API
