#pragma once
// Reading a scenario's JSON: each fault is reported with the path of the faulty value, such
// as steps[3].foreground.pid (empty `where`: the document itself).

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace zt::scenario_reading {

using json = nlohmann::json;

// Throws scenario_error.
[[noreturn]] void fail(const std::string& where, const std::string& problem);

std::string member_path(const std::string& where, const char* name);

// Unknown members are refused, so that a misspelt one is not silently ignored.
void require_object(const json& value, const std::string& where, std::initializer_list<const char*> members);

const json* find_member(const json& object, const char* name);
const json& required_member(const json& object, const std::string& where, const char* name);

// An integer from 0 to `largest`; `kind` names what is expected ("an integer").
std::int64_t integer_value(const json& value, const std::string& where, const char* kind, std::int64_t largest);

// Each leaves `read` as it is when the member is absent.
void read_text(const json& object, const std::string& where, const char* name, std::string& read);
void read_flag(const json& object, const std::string& where, const char* name, bool& read);

}  // namespace zt::scenario_reading
