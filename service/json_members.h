#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace zentlow_service {

// The text under `key`, or empty when `value` is no object or the member is no text.
inline std::string text_member(const nlohmann::json& value, const char* key) {
  if (!value.is_object()) {
    return {};
  }
  const auto member = value.find(key);
  return member != value.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// The member under `key`, or null when `value` is no object or has no such member.
inline nlohmann::json any_member(const nlohmann::json& value, const char* key) {
  if (!value.is_object()) {
    return nullptr;
  }
  const auto member = value.find(key);
  return member != value.end() ? *member : nlohmann::json();
}

}  // namespace zentlow_service
