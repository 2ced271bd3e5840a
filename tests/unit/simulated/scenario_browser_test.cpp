/*
 * Checks how parse_scenario reads the browser parts of a foreground window (an accessibility tree
 * of elements, the owner's tree, a tree of child windows and a DDE server) and how it refuses
 * malformed ones. The first test reads a three-step scenario and traces each member to its field.
 * The second wraps each malformed window in a one-step scenario and compares the scenario_error
 * message, whose path names the faulty member.
 */
#include <gtest/gtest.h>

#include "simulated/scenario.h"

namespace zt {
namespace {

// Step 0 sets every browser part, step 1 has only a failing DDE server and step 2 an empty one, so
// the reader must tell an absent part from an empty one.
const char* const browser_scenario = R"({"steps": [
  {"at": 0, "foreground": {"pid": 7, "process": "chrome.exe",
    "accessibility": {"role": 9, "state": 0, "children": [
      null,
      {"role": 42, "state": 1048576, "value": "https://a.example/", "name": "Address and search bar",
       "replace_fails": true},
      {"children": [], "children_fail": true}
    ]},
    "owner_accessibility": {"role": 10, "value": ""},
    "windows": [{"class": "Chrome_WidgetWin_1", "children": [{"class": "Chrome_OmniboxView", "text": "x.example"}]},
                {"class": "Static"}],
    "dde": {"reply": "\"https://a.example/\",\"A\""}}},
  {"at": 1, "foreground": {"pid": 8, "dde": {"fails": "connection"}}},
  {"at": 2, "foreground": {"pid": 9, "dde": {}}}
]})";

TEST(ScenarioBrowser, ReadsTheTreesAndTheDdeServerOfAWindow) {
  const scenario read = parse_scenario(browser_scenario);
  const simulated_window& chrome = *read.steps[0].foreground;

  ASSERT_TRUE(chrome.browser.accessibility);
  const simulated_element& root = *chrome.browser.accessibility;
  EXPECT_EQ(root.role, 9);
  // The root sets none of these, so each reads as absent or false rather than as an empty text.
  EXPECT_FALSE(root.value || root.name || root.children_fail || root.replace_fails);
  ASSERT_EQ(root.children.size(), 3u);
  // A null in the children array stays a null pointer in its place, which keeps the indexes of the
  // elements after it.
  EXPECT_EQ(root.children[0], nullptr);
  const simulated_element& bar = *root.children[1];
  EXPECT_EQ(bar.role, 42);
  // 1048576 in the JSON is 0x100000.
  EXPECT_EQ(bar.state, 0x100000u);
  EXPECT_EQ(bar.value, "https://a.example/");
  EXPECT_EQ(bar.name, "Address and search bar");
  EXPECT_TRUE(bar.replace_fails);
  EXPECT_TRUE(bar.children.empty());
  // An element given only children_fail gets role 0.
  EXPECT_EQ(root.children[2]->role, 0);
  EXPECT_TRUE(root.children[2]->children_fail);

  ASSERT_TRUE(chrome.browser.owner_accessibility);
  // An owner value of "" is kept as a present, empty text, not as an absent one.
  EXPECT_EQ(chrome.browser.owner_accessibility->value, "");

  ASSERT_EQ(chrome.browser.child_windows.size(), 2u);
  EXPECT_EQ(chrome.browser.child_windows[0].class_name, "Chrome_WidgetWin_1");
  ASSERT_EQ(chrome.browser.child_windows[0].children.size(), 1u);
  EXPECT_EQ(chrome.browser.child_windows[0].children[0].class_name, "Chrome_OmniboxView");
  EXPECT_EQ(chrome.browser.child_windows[0].children[0].text, "x.example");
  // A window without "text" reads as an empty text.
  EXPECT_EQ(chrome.browser.child_windows[1].text, "");

  ASSERT_TRUE(chrome.browser.dde);
  EXPECT_EQ(chrome.browser.dde->fails, simulated_dde_server::failure::none);
  EXPECT_EQ(chrome.browser.dde->reply, "\"https://a.example/\",\"A\"");
  // An empty dde object still makes a server, whose reply is an empty text; steps 1 and 2 set no
  // tree and no windows.
  EXPECT_EQ(read.steps[1].foreground->browser.dde->fails, simulated_dde_server::failure::connection);
  EXPECT_EQ(read.steps[2].foreground->browser.dde->reply, "");
  EXPECT_FALSE(read.steps[1].foreground->browser.accessibility);
  EXPECT_TRUE(read.steps[1].foreground->browser.child_windows.empty());
}

TEST(ScenarioBrowser, AMalformedBrowserPartIsRefusedWithItsPath) {
  // State is checked against 0 to 4294967295, the unsigned 32-bit range, so 4294967296 is one too
  // many. A reply given together with fails is refused.
  const struct {
    const char* foreground;
    const char* message;
  } cases[] = {
      {R"({"pid": 1, "accessibility": []})", "steps[0].foreground.accessibility: expected an object"},
      {R"({"pid": 1, "accessibility": {"role": "42"}})", "steps[0].foreground.accessibility.role: expected an integer"},
      {R"({"pid": 1, "accessibility": {"role": -1}})",
       "steps[0].foreground.accessibility.role: expected an integer from 0 to 2147483647"},
      {R"({"pid": 1, "accessibility": {"state": 4294967296}})",
       "steps[0].foreground.accessibility.state: expected an integer from 0 to 4294967295"},
      {R"({"pid": 1, "accessibility": {"children": [{}, {"valeu": "x"}]}})",
       "steps[0].foreground.accessibility.children[1]: unknown member \"valeu\""},
      {R"({"pid": 1, "accessibility": {"children": [{"children": [{"name": 3}]}]}})",
       "steps[0].foreground.accessibility.children[0].children[0].name: expected a text"},
      {R"({"pid": 1, "accessibility": {"children": {}}})",
       "steps[0].foreground.accessibility.children: expected an array"},
      {R"({"pid": 1, "accessibility": {"children_fail": 1}})",
       "steps[0].foreground.accessibility.children_fail: expected true or false"},
      {R"({"pid": 1, "owner_accessibility": {"value": null}})",
       "steps[0].foreground.owner_accessibility.value: expected a text"},
      {R"({"pid": 1, "windows": {}})", "steps[0].foreground.windows: expected an array"},
      {R"({"pid": 1, "windows": [{"text": "x"}]})", "steps[0].foreground.windows[0].class: missing"},
      {R"({"pid": 1, "windows": [{"class": "A", "children": [{"class": "B", "txt": ""}]}]})",
       "steps[0].foreground.windows[0].children[0]: unknown member \"txt\""},
      {R"({"pid": 1, "dde": "x"})", "steps[0].foreground.dde: expected an object"},
      {R"({"pid": 1, "dde": {"reply": 5}})", "steps[0].foreground.dde.reply: expected a text"},
      {R"({"pid": 1, "dde": {"fails": "always"}})",
       "steps[0].foreground.dde.fails: expected \"initialization\", \"connection\" or \"request\""},
      {R"({"pid": 1, "dde": {"reply": "", "fails": "request"}})",
       "steps[0].foreground.dde: expected \"reply\" or \"fails\", not both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.foreground);
    try {
      // Each fragment becomes the foreground of step 0, which is why every expected path starts
      // with steps[0].foreground.
      parse_scenario(std::string(R"({"steps": [{"at": 0, "foreground": )") + c.foreground + "}]}");
      // Reaching this line means the malformed text was read without an error.
      ADD_FAILURE() << "accepted";
    } catch (const scenario_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace zt
