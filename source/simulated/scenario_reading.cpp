/*
 * Shared checks for reading a scenario's JSON: each checks one shape (an object with known
 * members, a required member, a bounded integer, a text, a flag) and throws scenario_error through
 * fail with the path of the faulty value. member_path builds those paths, so readers pass the
 * parent's path plus a member name.
 */
#include "simulated/scenario_reading.h"

#include <algorithm>

#include "simulated/scenario.h"

namespace zt::scenario_reading {

void fail(const std::string& where, const std::string& problem) {
  // An empty path stands for the document itself, so the message then starts with "scenario".
  throw scenario_error((where.empty() ? "scenario" : where) + ": " + problem);
}

std::string member_path(const std::string& where, const char* name) {
  // "" and "steps" give "steps"; "steps[0]" and "at" give "steps[0].at".
  return where.empty() ? std::string(name) : where + "." + name;
}

void require_object(const json& value, const std::string& where, std::initializer_list<const char*> members) {
  if (!value.is_object()) fail(where, "expected an object");
  // Only names are checked: a listed member that is absent passes, and whether it is required is
  // left to required_member.
  for (const auto& member : value.items()) {
    const bool known =
        std::any_of(members.begin(), members.end(), [&member](const char* name) { return member.key() == name; });
    if (!known) fail(where, "unknown member \"" + member.key() + "\"");
  }
}

const json* find_member(const json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

const json& required_member(const json& object, const std::string& where, const char* name) {
  const json* value = find_member(object, name);
  if (value == nullptr) fail(member_path(where, name), "missing");
  return *value;
}

std::int64_t integer_value(const json& value, const std::string& where, const char* kind, std::int64_t largest) {
  if (!value.is_number_integer()) fail(where, "expected an integer");
  // A parsed integer that is not negative is held as unsigned, so only those are compared with
  // `largest`, and signed ones only for being below 0; for a pid, 4294967296 fails the first test
  // and -1 the second.
  if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(largest)
                                 : value.get<std::int64_t>() < 0) {
    fail(where, std::string("expected ") + kind + " from 0 to " + std::to_string(largest));
  }
  // The range check has passed, so the value fits in int64 whenever `largest` does.
  return value.get<std::int64_t>();
}

void read_text(const json& object, const std::string& where, const char* name, std::string& read) {
  const json* value = find_member(object, name);
  if (value == nullptr) return;
  if (!value->is_string()) fail(member_path(where, name), "expected a text");
  read = value->get<std::string>();
}

void read_flag(const json& object, const std::string& where, const char* name, bool& read) {
  const json* value = find_member(object, name);
  if (value == nullptr) return;
  if (!value->is_boolean()) fail(member_path(where, name), "expected true or false");
  read = value->get<bool>();
}

}  // namespace zt::scenario_reading
