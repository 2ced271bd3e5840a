/*
 * Turns a scenario's JSON text into a scenario value. parse_scenario parses the text with nesting
 * limits, checks the top-level members, and hands "machine", "steps", "end" and "time_scale" to
 * readers that each check their own object. Each reader passes down the path of the value it
 * reads, so a fault thrown through fail names where it is, such as steps[2].foreground.pid.
 * load_scenario only reads the whole file into a string and passes it on. Optional members that
 * are left out keep the defaults of the scenario structs.
 */
#include "simulated/scenario.h"

#include <sstream>

#include "core/file_streams.h"
#include "simulated/scenario_browser_reading.h"
#include "simulated/scenario_parsing.h"

namespace zt {
namespace {

using namespace scenario_reading;

// The largest 32-bit unsigned value; a pid above it, or below 0, is refused by integer_value.
constexpr std::int64_t largest_pid = 4294967295;

// Integers and fractions are both accepted and 0 is allowed; a negative number or any non-number,
// including a number written as a string, is refused.
double read_seconds(const json& value, const std::string& where) {
  if (!value.is_number()) fail(where, "expected a number");
  const double seconds = value.get<double>();
  if (seconds < 0) fail(where, "expected 0 or more seconds");
  return seconds;
}

// Members absent from "machine" keep the defaults of system_description; every member present must
// be a text.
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
  require_object(foreground, where,
                 {"pid", "process", "path", "version", "title", "owner_title", "owner_disabled", "accessibility",
                  "owner_accessibility", "windows", "dde"});
  simulated_window window;
  // Only pid is required; each other member may be left out, leaving an empty text, false, a null
  // tree, no child windows or no DDE server.
  window.pid = integer_value(required_member(foreground, where, "pid"), where + ".pid", "a process id", largest_pid);
  read_text(foreground, where, "process", window.process);
  read_text(foreground, where, "path", window.path);
  read_text(foreground, where, "version", window.version);
  read_text(foreground, where, "title", window.title);
  read_text(foreground, where, "owner_title", window.owner_title);
  read_flag(foreground, where, "owner_disabled", window.owner_disabled);
  // read_element returns null for a JSON null, so "accessibility": null gives the same result as
  // leaving the member out.
  if (const json* tree = find_member(foreground, "accessibility")) {
    window.browser.accessibility = read_element(*tree, where + ".accessibility");
  }
  if (const json* tree = find_member(foreground, "owner_accessibility")) {
    window.browser.owner_accessibility = read_element(*tree, where + ".owner_accessibility");
  }
  if (const json* windows = find_member(foreground, "windows")) {
    window.browser.child_windows = read_child_windows(*windows, where + ".windows");
  }
  if (const json* dde = find_member(foreground, "dde")) window.browser.dde = read_dde_server(*dde, where + ".dde");
  return window;
}

// Only "at" is required; a step may carry any mix of the other changes, which
// simulated_desktop::apply handles in the order foreground, title, away, display.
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
    // Comparing a json value with a string literal is false for any non-string, so a number or
    // true is refused here as well.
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
    // Equal times are allowed, so steps at the same second keep their file order; at values 5, 5,
    // 3 fail at steps[2].
    if (i > 0 && read[i].at < read[i - 1].at) throw scenario_error("steps are not in time order at " + where);
  }
  return read;
}

}  // namespace

scenario parse_scenario(const std::string& json_text) {
  const json document = parse_json(json_text);
  // The empty path makes faults in the document itself read "scenario: ...".
  require_object(document, "", {"machine", "steps", "end", "time_scale"});
  scenario read;
  if (const json* machine = find_member(document, "machine")) read.machine = read_machine(*machine);
  // "steps" is the only required top-level member; machine, end and time_scale fall back to the
  // defaults of scenario.
  read.steps = read_steps(required_member(document, "", "steps"));
  if (const json* end = find_member(document, "end")) read.end = read_seconds(*end, "end");
  if (const json* scale = find_member(document, "time_scale")) {
    // Unlike read_seconds, 0 is refused along with negatives, since a time scale must be greater
    // than 0.
    if (!scale->is_number() || scale->get<double>() <= 0) fail("time_scale", "expected a number greater than 0");
    read.time_scale = scale->get<double>();
  }
  return read;
}

scenario load_scenario(const std::string& path) {
  // Binary mode hands the parser the file byte for byte, with no line-end translation.
  filesystem::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw scenario_error("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return parse_scenario(text.str());
}

}  // namespace zt
