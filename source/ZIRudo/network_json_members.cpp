#include "ZIRudo/network_json_members.h"

namespace ZIRudo::Network::API {
namespace {

template <class T>
std::optional<T> typed_member(const nlohmann::json& object, const char* name, json_type_test test) {
  const nlohmann::json* member = member_if(object, name, test);
  if (member == nullptr) return std::nullopt;
  return member->get<T>();
}

}  // namespace

const nlohmann::json* member_if(const nlohmann::json& object, const char* name, json_type_test test) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  if (found == object.end() || !((*found).*test)()) return nullptr;
  return &*found;
}

std::optional<std::int32_t> integer_member(const nlohmann::json& object, const char* name) {
  return typed_member<std::int32_t>(object, name, &nlohmann::json::is_number_integer);
}

std::optional<bool> boolean_member(const nlohmann::json& object, const char* name) {
  return typed_member<bool>(object, name, &nlohmann::json::is_boolean);
}

std::optional<std::string> text_member(const nlohmann::json& object, const char* name) {
  return typed_member<std::string>(object, name, &nlohmann::json::is_string);
}

}  // namespace ZIRudo::Network::API
