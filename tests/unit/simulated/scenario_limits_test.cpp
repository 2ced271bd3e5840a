/*
 * Checks the bounds parse_scenario keeps on its input. Numbers beyond a double and trees nested
 * too deep are refused with a scenario_error naming where, while trees of exactly 64 levels are
 * read whole. Helpers build deep JSON by repeating an opening and a closing piece around one
 * innermost member.
 */
#include <gtest/gtest.h>

#include <string>

#include "simulated/scenario.h"

namespace zt {
namespace {

// Concatenates `text` `times` times; zero or fewer times gives an empty text.
std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// An accessibility tree `levels` deep whose deepest element is named "deepest".
std::string element_tree(int levels) {
  // element_tree(3) gives {"children": [{"children": [{"name": "deepest"}]}]}: two openings, the
  // named element, then two closings.
  return repeated(R"({"children": [)", levels - 1) + R"({"name": "deepest"})" + repeated("]}", levels - 1);
}

// A "windows" array whose first window holds a chain `levels` deep, ending in class "deepest".
std::string window_tree(int levels) {
  // window_tree(2) gives [{"class": "W", "children": [{"class": "deepest"}]}], one array per
  // level, since "windows" and "children" both hold arrays of windows.
  return repeated(R"([{"class": "W", "children": )", levels - 1) + R"([{"class": "deepest"}])" +
         repeated("}]", levels - 1);
}

std::string scenario_with_foreground(const std::string& members) {
  // Puts `members` into the foreground of a one-step scenario, after its pid.
  return R"({"steps": [{"at": 0, "foreground": {"pid": 1, )" + members + "}}]}";
}

TEST(ScenarioLimits, TreesOfTheDeepestAllowedLevelAreReadToTheBottom) {
  const scenario read = parse_scenario(scenario_with_foreground(R"("accessibility": )" + element_tree(64) +
                                                                R"(, "windows": )" + window_tree(64)));
  const simulated_browser_parts& browser = read.steps[0].foreground->browser;
  const simulated_element* element = browser.accessibility.get();
  // Walking 63 children down from the root reaches the 64th level.
  for (int level = 1; level < 64; ++level) element = element->children.at(0).get();
  EXPECT_EQ(element->name, "deepest");
  const simulated_child_window* window = &browser.child_windows.at(0);
  for (int level = 1; level < 64; ++level) window = &window->children.at(0);
  EXPECT_EQ(window->class_name, "deepest");
}

// Each used to be read: a huge number aborted the program, and a tree a few thousand levels
// deep took memory that grew with the square of its depth.
TEST(ScenarioLimits, NumbersOutOfRangeAndDeepNestingAreRefusedWithTheirPlace) {
  // Two depth limits show here. A tree of 65 levels is refused by the tree depth check. One
  // thousands of levels deep, or arrays nested where a text belongs, meets the nesting limit of
  // 136 instead, with its own message.
  const struct {
    // Numbers that overflow a double fail in the JSON library's parser, and its message is passed
    // on after "not valid JSON: ".
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"a time too large for a double", R"({"steps": [{"at": 1e400}]})",
       "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"an away time too small for a double", R"({"steps": [{"at": 0, "away": -1e400}]})",
       "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '-1e400'"},
      {"an accessibility tree one level too deep",
       scenario_with_foreground(R"("accessibility": )" + element_tree(65)),
       "steps[0].foreground.accessibility: a tree deeper than 64 levels"},
      {"an owner's accessibility tree one level too deep",
       scenario_with_foreground(R"("owner_accessibility": )" + element_tree(65)),
       "steps[0].foreground.owner_accessibility: a tree deeper than 64 levels"},
      {"child windows one level too deep", scenario_with_foreground(R"("windows": )" + window_tree(65)),
       "steps[0].foreground.windows: a tree deeper than 64 levels"},
      {"an accessibility tree thousands of levels deep",
       scenario_with_foreground(R"("accessibility": )" + element_tree(3000)),
       "steps[0].foreground.accessibility: nested deeper than 136 levels"},
      {"child windows thousands of levels deep", scenario_with_foreground(R"("windows": )" + window_tree(3000)),
       "steps[0].foreground.windows: nested deeper than 136 levels"},
      {"deep arrays where a text belongs",
       R"({"machine": {"user": )" + repeated("[", 200) + repeated("]", 200) + R"(}, "steps": []})",
       "machine.user[0][0]: nested deeper than 136 levels"},
      {"a document of nothing but arrays", repeated("[", 5000) + repeated("]", 5000),
       "[0][0][0][0]: nested deeper than 136 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      parse_scenario(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const scenario_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace zt
