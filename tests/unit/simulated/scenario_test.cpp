/*
 * Checks parse_scenario and load_scenario on the main parts of a scenario: the machine's
 * description, the time-ordered steps with their foreground windows, away times, titles and
 * display changes, and the optional end and time scale. It covers a complete scenario, the
 * defaults of a minimal one, one malformed case per rule with its exact message, text that is not
 * JSON, and reading from a file.
 */
#include "simulated/scenario.h"

#include <gtest/gtest.h>

#include "support/test_environment.h"

namespace zt {
namespace {

// steps[2] and steps[3] both fall at 30 seconds. Equal times pass the order check, which refuses
// only a time below the one before it.
const char* const full_scenario = R"({
  "machine": {"user": "ann", "computer": "ANN-PC", "manufacturer": "Lenovo",
              "system_type": "x64-based PC", "model": "ThinkPad T14", "os_version": "10.0.19045"},
  "steps": [
    {"at": 0, "foreground": {"pid": 4120, "process": "firefox.exe", "path": "C:/Program Files/Mozilla Firefox/firefox.exe",
                             "version": "121.0.1.0", "title": "Inbox - Mail"}},
    {"at": 12.5, "foreground": {"pid": 77, "process": "winword.exe", "title": "Save As",
                                "owner_title": "Report.docx - Word", "owner_disabled": true}},
    {"at": 30, "away": 400, "title": "Report.docx - Word"},
    {"at": 30, "display": "off"},
    {"at": 500, "display": "on"}
  ],
  "end": 900,
  "time_scale": 60
})";

TEST(Scenario, ReadsEveryPartOfAScenario) {
  const scenario read = parse_scenario(full_scenario);
  EXPECT_EQ(read.machine.user_name, "ann");
  EXPECT_EQ(read.machine.computer_name, "ANN-PC");
  EXPECT_EQ(read.machine.manufacturer, "Lenovo");
  EXPECT_EQ(read.machine.system_type, "x64-based PC");
  EXPECT_EQ(read.machine.model, "ThinkPad T14");
  EXPECT_EQ(read.machine.os_version, "10.0.19045");
  ASSERT_EQ(read.steps.size(), 5u);

  const scenario_step& first = read.steps[0];
  EXPECT_EQ(first.at, 0);
  ASSERT_TRUE(first.foreground);
  EXPECT_EQ(first.foreground->pid, 4120);
  EXPECT_EQ(first.foreground->process, "firefox.exe");
  EXPECT_EQ(first.foreground->path, "C:/Program Files/Mozilla Firefox/firefox.exe");
  EXPECT_EQ(first.foreground->version, "121.0.1.0");
  EXPECT_EQ(first.foreground->title, "Inbox - Mail");
  EXPECT_FALSE(first.foreground->owner_disabled);
  // A step with a foreground sets no away time, title or display change.
  EXPECT_FALSE(first.away || first.title || first.display_off);

  const scenario_step& dialog = read.steps[1];
  EXPECT_EQ(dialog.at, 12.5);
  ASSERT_TRUE(dialog.foreground);
  EXPECT_EQ(dialog.foreground->owner_title, "Report.docx - Word");
  EXPECT_TRUE(dialog.foreground->owner_disabled);
  // Members left out of a foreground read as empty texts.
  EXPECT_EQ(dialog.foreground->path, "");
  EXPECT_EQ(dialog.foreground->version, "");

  EXPECT_EQ(read.steps[2].away, 400.0);
  EXPECT_EQ(read.steps[2].title, "Report.docx - Word");
  // A step with only away and title carries no foreground window.
  EXPECT_FALSE(read.steps[2].foreground);
  // display_off is set either way once "display" is given, and stays empty without it, as in the
  // first step.
  EXPECT_EQ(read.steps[3].display_off, true);
  EXPECT_EQ(read.steps[4].display_off, false);
  EXPECT_EQ(read.end, 900.0);
  EXPECT_EQ(read.time_scale, 60.0);
}

TEST(Scenario, TheMachineAndTheEndMayBeLeftOut) {
  const scenario read = parse_scenario(R"({"steps": []})");
  EXPECT_EQ(read.machine.user_name, "");
  EXPECT_TRUE(read.steps.empty());
  // Without "end" the scenario has no end at all, and without "time_scale" the scale is 1.
  EXPECT_FALSE(read.end);
  EXPECT_EQ(read.time_scale, 1.0);
}

// Steps are checked in order, and the first out-of-order time is named by its index. For {"at":
// 0}, {"at": 5}, {"at": 4}, that is steps[2], because 4 comes after 5.
TEST(Scenario, AMalformedScenarioIsRefusedWithItsFaultNamed) {
  const struct {
    // A pid must be a whole number from 0 to 4294967295, the unsigned 32-bit range: 1.5 and "12"
    // are not integers, and -1 and 4294967296 fall outside.
    const char* text;
    // A time_scale of 0 gets the same message as a text, since the scale must be greater than 0.
    const char* message;
  } cases[] = {
      {R"([])", "scenario: expected an object"},
      {R"({"machine": {}})", "steps: missing"},
      {R"({"steps": {}})", "steps: expected an array"},
      {R"({"steps": [], "extra": 1})", "scenario: unknown member \"extra\""},
      {R"({"machine": [], "steps": []})", "machine: expected an object"},
      {R"({"machine": {"user": 7}, "steps": []})", "machine.user: expected a text"},
      {R"({"machine": {"name": "x"}, "steps": []})", "machine: unknown member \"name\""},
      {R"({"steps": [3]})", "steps[0]: expected an object"},
      {R"({"steps": [{"foreground": {"pid": 1}}]})", "steps[0].at: missing"},
      {R"({"steps": [{"at": "0"}]})", "steps[0].at: expected a number"},
      {R"({"steps": [{"at": -1}]})", "steps[0].at: expected 0 or more seconds"},
      {R"({"steps": [{"at": 0}, {"at": 5}, {"at": 4}]})", "steps are not in time order at steps[2]"},
      {R"({"steps": [{"at": 0, "foregound": {}}]})", "steps[0]: unknown member \"foregound\""},
      {R"({"steps": [{"at": 0, "foreground": "x"}]})", "steps[0].foreground: expected an object"},
      {R"({"steps": [{"at": 0, "foreground": {"process": "a.exe"}}]})", "steps[0].foreground.pid: missing"},
      {R"({"steps": [{"at": 0}, {"at": 1}, {"at": 2}, {"at": 3, "foreground": {"pid": "12"}}]})",
       "steps[3].foreground.pid: expected an integer"},
      {R"({"steps": [{"at": 0, "foreground": {"pid": 1.5}}]})", "steps[0].foreground.pid: expected an integer"},
      {R"({"steps": [{"at": 0, "foreground": {"pid": -1}}]})",
       "steps[0].foreground.pid: expected a process id from 0 to 4294967295"},
      {R"({"steps": [{"at": 0, "foreground": {"pid": 4294967296}}]})",
       "steps[0].foreground.pid: expected a process id from 0 to 4294967295"},
      {R"({"steps": [{"at": 0, "foreground": {"pid": 1, "title": null}}]})",
       "steps[0].foreground.title: expected a text"},
      {R"({"steps": [{"at": 0, "foreground": {"pid": 1, "owner_disabled": "yes"}}]})",
       "steps[0].foreground.owner_disabled: expected true or false"},
      {R"({"steps": [{"at": 0, "title": 5}]})", "steps[0].title: expected a text"},
      {R"({"steps": [{"at": 0, "away": "long"}]})", "steps[0].away: expected a number"},
      {R"({"steps": [{"at": 0, "away": -5}]})", "steps[0].away: expected 0 or more seconds"},
      {R"({"steps": [{"at": 0, "display": "dim"}]})", "steps[0].display: expected \"on\" or \"off\""},
      {R"({"steps": [], "end": "soon"})", "end: expected a number"},
      {R"({"steps": [], "time_scale": "fast"})", "time_scale: expected a number greater than 0"},
      {R"({"steps": [], "time_scale": 0})", "time_scale: expected a number greater than 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_scenario(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const scenario_error& error) {
      // Only scenario_error is caught; any other exception ends the case as an error.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(Scenario, TextThatIsNotJsonIsRefused) {
  try {
    // An unclosed array fails in the JSON parser; only the prefix of its message is fixed.
    parse_scenario("{\"steps\": [");
    ADD_FAILURE() << "accepted";
  } catch (const scenario_error& error) {
    EXPECT_EQ(std::string(error.what()).rfind("not valid JSON: ", 0), 0u) << error.what();
  }
}

TEST(Scenario, IsReadFromAFile) {
  // The scenario is written to a scratch folder so that load_scenario reads it back from disk.
  const std::string path = testing::make_scratch_folder("scenario") + "/day.json";
  testing::write_file(path, full_scenario);
  EXPECT_EQ(load_scenario(path).steps.size(), 5u);
  // A file that cannot be read is reported as a scenario_error too.
  EXPECT_THROW(load_scenario(path + ".missing"), scenario_error);
}

}  // namespace
}  // namespace zt
