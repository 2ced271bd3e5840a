#include "ZIRudo/network_json_members.h"

#include <limits>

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

template <class T>
T required_number(const nlohmann::json& value) {
  if (value.is_number_float()) {
    using limits = std::numeric_limits<T>;
    const double number = value.get<double>();
    if (!(number > static_cast<double>(limits::min()) - 1.0 && number < static_cast<double>(limits::max()) + 1.0)) {
      throw nlohmann::json::out_of_range::create(406, "number out of range: " + value.dump(), &value);
    }
  }
  return value.get<T>();
}

template std::int32_t required_number<std::int32_t>(const nlohmann::json&);
template std::uint64_t required_number<std::uint64_t>(const nlohmann::json&);

}  // namespace ZIRudo::Network::API
