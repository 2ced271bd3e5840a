#include "simulated/scenario.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/file_streams.h"

namespace zt {
namespace {

using json = nlohmann::json;

constexpr std::int64_t largest_pid = 4294967295;

// `where` is the path of the faulty value, such as steps[3].foreground.pid; empty for the
// document itself.
[[noreturn]] void fail(const std::string& where, const std::string& problem) {
  throw scenario_error((where.empty() ? "scenario" : where) + ": " + problem);
}

std::string member_path(const std::string& where, const char* name) {
  return where.empty() ? std::string(name) : where + "." + name;
}

// Unknown members are refused, so that a misspelt one is not silently ignored.
void require_object(const json& value, const std::string& where, std::initializer_list<const char*> members) {
  if (!value.is_object()) fail(where, "expected an object");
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

double read_seconds(const json& value, const std::string& where) {
  if (!value.is_number()) fail(where, "expected a number");
  const double seconds = value.get<double>();
  if (seconds < 0) fail(where, "expected 0 or more seconds");
  return seconds;
}

void read_text(const json& object, const std::string& where, const char* name, std::string& text) {
  const json* value = find_member(object, name);
  if (value == nullptr) return;
  if (!value->is_string()) fail(member_path(where, name), "expected a text");
  text = value->get<std::string>();
}

system_description read_machine(const json& machine) {
  require_object(machine, "machine", {"user", "computer", "manufacturer", "system_type", "model", "os_version"});
  system_description description;
  read_text(machine, "machine", "user", description.user_name);
  read_text(machine, "machine", "computer", description.computer_name);
  read_text(machine, "machine", "manufacturer", description.manufacturer);
  read_text(machine, "machine", "system_type", description.system_type);
  read_text(machine, "machine", "model", description.model);
  read_text(machine, "machine", "os_version", description.os_version);
  return description;
}

simulated_window read_window(const json& foreground, const std::string& where) {
  require_object(foreground, where, {"pid", "process", "path", "version", "title", "owner_title", "owner_disabled"});
  simulated_window window;
  const json& pid = required_member(foreground, where, "pid");
  if (!pid.is_number_integer()) fail(where + ".pid", "expected an integer");
  if (pid.is_number_unsigned() ? pid.get<std::uint64_t>() > static_cast<std::uint64_t>(largest_pid)
                               : pid.get<std::int64_t>() < 0) {
    fail(where + ".pid", "expected a process id from 0 to " + std::to_string(largest_pid));
  }
  window.pid = pid.get<std::int64_t>();
  read_text(foreground, where, "process", window.process);
  read_text(foreground, where, "path", window.path);
  read_text(foreground, where, "version", window.version);
  read_text(foreground, where, "title", window.title);
  read_text(foreground, where, "owner_title", window.owner_title);
  if (const json* disabled = find_member(foreground, "owner_disabled")) {
    if (!disabled->is_boolean()) fail(where + ".owner_disabled", "expected true or false");
    window.owner_disabled = disabled->get<bool>();
  }
  return window;
}

scenario_step read_step(const json& step, const std::string& where) {
  require_object(step, where, {"at", "foreground", "title", "away", "display"});
  scenario_step read;
  read.at = read_seconds(required_member(step, where, "at"), where + ".at");
  if (const json* foreground = find_member(step, "foreground")) {
    read.foreground = read_window(*foreground, where + ".foreground");
  }
  if (const json* title = find_member(step, "title")) {
    if (!title->is_string()) fail(where + ".title", "expected a text");
    read.title = title->get<std::string>();
  }
  if (const json* away = find_member(step, "away")) read.away = read_seconds(*away, where + ".away");
  if (const json* display = find_member(step, "display")) {
    if (*display != "on" && *display != "off") fail(where + ".display", "expected \"on\" or \"off\"");
    read.display_off = *display == "off";
  }
  return read;
}

std::vector<scenario_step> read_steps(const json& steps) {
  if (!steps.is_array()) fail("steps", "expected an array");
  std::vector<scenario_step> read;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string where = "steps[" + std::to_string(i) + "]";
    read.push_back(read_step(steps[i], where));
    if (i > 0 && read[i].at < read[i - 1].at) throw scenario_error("steps are not in time order at " + where);
  }
  return read;
}

}  // namespace

scenario parse_scenario(const std::string& json_text) {
  json document;
  try {
    document = json::parse(json_text);
  } catch (const json::parse_error& error) {
    throw scenario_error(std::string("not valid JSON: ") + error.what());
  }
  require_object(document, "", {"machine", "steps", "end"});
  scenario read;
  if (const json* machine = find_member(document, "machine")) read.machine = read_machine(*machine);
  read.steps = read_steps(required_member(document, "", "steps"));
  if (const json* end = find_member(document, "end")) read.end = read_seconds(*end, "end");
  return read;
}

scenario load_scenario(const std::string& path) {
  filesystem::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw scenario_error("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return parse_scenario(text.str());
}

}  // namespace zt
