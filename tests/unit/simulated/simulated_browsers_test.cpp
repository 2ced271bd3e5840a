/*
 * Exercises the browser access a simulated_desktop hands out for the window it shows: an
 * accessibility tree, a tree of child windows and a DDE client, each answering as the scenario's
 * window describes. It also covers a simulated keyboard that scans and spells keys. Windows come
 * from scenario JSON through window_from and are put in front with show, and access taken once
 * through browsers() then follows whichever window is shown. The last tests run an
 * accessibility_url_grabber and inject_input against the desktop under a manual clock, checking
 * the key batches it records and its debug log lines.
 */
#include <gtest/gtest.h>

#include "capture/accessibility_url_grabber.h"
#include "capture/address_bar_url_grabber.h"
#include "capture/input_injection.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "simulated/simulated_dde.h"
#include "simulated/simulated_desktop.h"
#include "simulated/simulated_keyboard.h"
#include "simulated/simulated_windows.h"
#include "support/log_entries.h"
#include "unit/capture/browser_fakes.h"

namespace zt {
namespace {

// 0x80004005 is E_FAIL; going through std::int32_t turns it into the negative value that a signed
// result holds.
constexpr long e_fail = static_cast<std::int32_t>(0x80004005);

// A browser whose window holds a group with an address bar; its owner has one of its own.
const char* const browser_window = R"({"pid": 7, "process": "chrome.exe",
  "accessibility": {"role": 9, "children": [
    null,
    {"role": 20, "children": [{"role": 42, "state": 1048576, "value": "https://a.example/", "name": "Address"}]},
    {"role": 20, "children_fail": true}
  ]},
  "owner_accessibility": {"children": [{"role": 42, "state": 1048576, "value": "https://owner.example/"}]},
  "windows": [{"class": "Chrome_WidgetWin_1",
               "children": [{"class": "Chrome_OmniboxView", "text": "h\u00e9\ud83d\ude00"}]},
              {"class": "Static", "text": "status"}],
  "dde": {"reply": "\"https://a.example/\",\"A\""}})";

// `foreground` must be a valid window object; its window is parsed as step 0 of a scenario and
// copied out.
simulated_window window_from(const std::string& foreground) {
  return *parse_scenario(R"({"steps": [{"at": 0, "foreground": )" + foreground + "}]}").steps[0].foreground;
}

// Asks `node` for its children afresh and moves the one at `index` out, so the returned node lives
// on after the list is gone.
std::unique_ptr<accessibility_node> only_child(accessibility_node& node, std::size_t index) {
  auto children = node.children();
  return std::move(children->at(index));
}

class SimulatedBrowsers : public ::testing::Test {
 protected:
  // Every test starts with browser_ in front.
  void SetUp() override { desktop_.show(browser_); }

  // The address bar element of the window in front.
  std::unique_ptr<accessibility_node> address_bar() {
    auto root = access_.accessibility->foreground_root();
    // Child 1 of the root is the group holding the bar; child 0 of the root is null.
    return only_child(*only_child(*root.node, 1), 0);
  }

  const simulated_window browser_ = window_from(browser_window);
  simulated_desktop desktop_;
  // Declared after desktop_, so desktop_ is built before browsers() is called on it.
  browser_access access_ = desktop_.browsers();
};

TEST_F(SimulatedBrowsers, TheAccessibilityTreeAnswersAsTheScenarioSays) {
  const accessibility_root root = access_.accessibility->foreground_root();
  EXPECT_FALSE(root.failed);
  ASSERT_TRUE(root.node);
  // The null child counts toward child_count too.
  EXPECT_EQ(root.node->child_count().value, 3);
  EXPECT_EQ(root.node->role().value, 9);
  EXPECT_FALSE(root.node->value().value);
  auto children = root.node->children();
  ASSERT_TRUE(children);
  ASSERT_EQ(children->size(), 3u);
  EXPECT_EQ(children->at(0), nullptr);
  // The group with children_fail gives no children list, and its count is 0.
  EXPECT_FALSE(children->at(2)->children());
  EXPECT_EQ(children->at(2)->child_count().value, 0);

  const auto bar = address_bar();
  EXPECT_EQ(bar->role().value, 42);
  EXPECT_EQ(bar->state().value, 0x100000u);
  EXPECT_EQ(bar->value().value, "https://a.example/");
  EXPECT_EQ(bar->name().value, "Address");
}

TEST_F(SimulatedBrowsers, AModalDialogIsReadThroughItsOwnerAndAWindowWithoutATreeFails) {
  // With owner_disabled set, the window reads as a modal dialog whose tree comes from
  // owner_accessibility, so the root then has the owner's single bar as its child.
  simulated_window dialog = browser_;
  dialog.owner_disabled = true;
  desktop_.show(dialog);
  auto root = access_.accessibility->foreground_root();
  ASSERT_TRUE(root.node);
  ASSERT_EQ(root.node->child_count().value, 1);
  EXPECT_EQ(only_child(*root.node, 0)->value().value, "https://owner.example/");

  // A window with no accessibility tree fails with e_fail and gives no node.
  desktop_.show(window_from(R"({"pid": 8})"));
  root = access_.accessibility->foreground_root();
  EXPECT_TRUE(root.failed);
  EXPECT_EQ(root.result, e_fail);
  EXPECT_FALSE(root.node);
}

TEST_F(SimulatedBrowsers, AReplacedTextIsWhatTheWindowThenShows) {
  // With the level set to errors, the desktop's lines are found in the debug log checked below.
  config::instance().debug_log_level = log_level::errors;
  const text_replacement replaced = address_bar()->replace_text("https://zentlow.test/blocked");
  EXPECT_TRUE(replaced.succeeded);
  // A fresh address_bar() call reads the replaced text, so the change lives in the window in
  // front, not in one node.
  EXPECT_EQ(address_bar()->value().value, "https://zentlow.test/blocked");
  EXPECT_TRUE(testing::debug_log_has("1:[simulated desktop] element text replaced: https://zentlow.test/blocked"));

  // The same window shown again starts from the scenario's text.
  desktop_.show(browser_);
  EXPECT_EQ(address_bar()->value().value, "https://a.example/");
}

TEST_F(SimulatedBrowsers, AnElementThatRefusesTheReplacementKeepsItsText) {
  desktop_.show(window_from(R"({"pid": 7, "accessibility": {"children": [
      {"role": 42, "value": "https://a.example/", "replace_fails": true}]}})"));
  auto root = access_.accessibility->foreground_root();
  auto bar = only_child(*root.node, 0);
  // The refusal comes with e_fail and leaves the value as the scenario set it.
  const text_replacement replaced = bar->replace_text("https://zentlow.test/blocked");
  EXPECT_FALSE(replaced.succeeded);
  EXPECT_FALSE(replaced.through_editable_text);
  EXPECT_EQ(replaced.result, e_fail);
  EXPECT_EQ(bar->value().value, "https://a.example/");
}

TEST_F(SimulatedBrowsers, AnElementHandedOutOutlivesItsWindow) {
  // The node is held while another window is shown. It keeps its text and still takes a
  // replacement, while a new root for notepad.exe, which has no tree, fails.
  const auto bar = address_bar();
  desktop_.show(window_from(R"({"pid": 8, "process": "notepad.exe"})"));
  EXPECT_EQ(bar->value().value, "https://a.example/");
  EXPECT_TRUE(bar->replace_text("https://gone.example/").succeeded);
  EXPECT_TRUE(access_.accessibility->foreground_root().failed);
}

TEST_F(SimulatedBrowsers, TheWindowTreeIsTheChildWindowsOfTheWindowInFront) {
  window_tree& windows = *access_.windows;
  // Handles are numbers with 0 for no window, so each walk below ends at 0.
  const window_handle top = windows.foreground_window();
  ASSERT_NE(top, 0u);
  const window_handle widget = windows.first_child(top);
  const window_handle omnibox = windows.first_child(widget);
  const window_handle status = windows.next_sibling(widget);
  unsigned long error = 0;
  EXPECT_EQ(windows.class_name(widget, error), "Chrome_WidgetWin_1");
  EXPECT_EQ(windows.class_name(omnibox, error), "Chrome_OmniboxView");
  EXPECT_EQ(windows.class_name(status, error), "Static");
  // error stays 0 through the three successful reads.
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(windows.next_sibling(status), 0u);
  EXPECT_EQ(windows.next_sibling(omnibox), 0u);
  EXPECT_EQ(windows.first_child(status), 0u);

  // Lengths and limits count UTF-16 characters: the emoji takes two.
  EXPECT_EQ(windows.text_length(omnibox), 4);
  // h, é and the emoji's two UTF-16 units make 4; the text comes back as UTF-8.
  const window_text whole = windows.text(omnibox, 4);
  EXPECT_EQ(whole.copied, 4);
  EXPECT_EQ(whole.text, "h\xc3\xa9\xf0\x9f\x98\x80");
  // A limit of 2 keeps h and é whole and leaves out the emoji.
  const window_text cut = windows.text(omnibox, 2);
  EXPECT_EQ(cut.copied, 2);
  EXPECT_EQ(cut.text, "h\xc3\xa9");
}

TEST_F(SimulatedBrowsers, ASetTextIsWhatTheWindowThenShowsAndEnterIsLogged) {
  config::instance().debug_log_level = log_level::errors;
  window_tree& windows = *access_.windows;
  const window_handle omnibox = windows.first_child(windows.first_child(windows.foreground_window()));
  windows.set_text(omnibox, "https://zentlow.test/blocked");
  // Pressing Enter is logged with the class name of the window it went to.
  windows.press_enter(omnibox);
  EXPECT_EQ(windows.text(omnibox, 100).text, "https://zentlow.test/blocked");
  EXPECT_TRUE(testing::debug_log_has("1:[simulated desktop] window text set: https://zentlow.test/blocked"));
  EXPECT_TRUE(testing::debug_log_has("1:[simulated desktop] Enter pressed in Chrome_OmniboxView"));
}

TEST_F(SimulatedBrowsers, AHandleOfAWindowThatIsGoneReadsAsNoWindow) {
  window_tree& windows = *access_.windows;
  const window_handle widget = windows.first_child(windows.foreground_window());
  desktop_.show(window_from(R"({"pid": 8, "windows": [{"class": "Edit"}]})"));
  unsigned long error = 0;
  // The handle came from the window shown before. After show it names nothing, and class_name
  // reports invalid_window_handle_error through `error`.
  EXPECT_FALSE(windows.class_name(widget, error));
  EXPECT_EQ(error, simulated_window_tree::invalid_window_handle_error);
  EXPECT_EQ(windows.text_length(widget), 0);
  EXPECT_EQ(windows.first_child(widget), 0u);

  // A default simulated_window gives no foreground window at all.
  desktop_.show(simulated_window{});
  EXPECT_EQ(windows.foreground_window(), 0u);
}

TEST_F(SimulatedBrowsers, TheDdeServerOfTheApplicationInFrontAnswers) {
  using stage = dde_outcome::stage;
  // Each case shows a chrome.exe window with the given dde member, or with none for nullptr, and
  // asks for WWW_GetWindowInfo with sURL. Asked as chrome or CHROME the server replies, asked as
  // opera it does not connect, and without a server the connection fails. An initialization
  // failure comes with initialization_error whatever the service.
  const struct {
    const char* dde;
    const char* service;
    stage reached;
    unsigned long code;
    const char* data;
  } cases[] = {
      {R"({"reply": "\"https://a.example/\",\"A\""})", "chrome", stage::replied, 0, "\"https://a.example/\",\"A\""},
      {R"({"reply": "x"})", "CHROME", stage::replied, 0, "x"},
      {R"({"reply": "x"})", "opera", stage::connection_failed, 0, ""},
      {nullptr, "chrome", stage::connection_failed, 0, ""},
      {R"({"fails": "initialization"})", "opera", stage::initialization_failed,
       simulated_dde_client::initialization_error, ""},
      {R"({"fails": "connection"})", "chrome", stage::connection_failed, 0, ""},
      {R"({"fails": "request"})", "chrome", stage::request_failed, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.dde ? c.dde : "no server") << " asked as " << c.service);
    // Builds the optional dde member to be appended after the process.
    const std::string server = c.dde ? std::string(R"(, "dde": )") + c.dde : "";
    desktop_.show(window_from(R"({"pid": 7, "process": "chrome.exe")" + server + "}"));
    const dde_outcome outcome = access_.dde->request(c.service, "WWW_GetWindowInfo", "sURL", 5000);
    EXPECT_EQ(outcome.reached, c.reached);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.data, c.data);
  }
}

TEST(SimulatedKeyboard, ScansKeysLikeAUsLayout) {
  simulated_desktop desktop;
  simulated_keyboard keys(desktop);
  // Each character is paired with what key_scan gives for it; -1 marks characters with no key on
  // the layout: newline, é and €.
  const struct {
    char16_t character;
    std::int16_t scan;
  } cases[] = {
      {u'a', 'A'},   {u'z', 'Z'},   {u'A', 0x141},   {u'0', '0'},     {u'9', '9'},   {u' ', 0x20},
      {u')', 0x130}, {u'!', 0x131}, {u':', 0x1ba},   {u'/', 0xbf},    {u'.', 0xbe},  {u'-', 0xbd},
      {u'_', 0x1bd}, {u'?', 0x1bf}, {u'=', 0xbb},    {u'&', 0x137},   {u'%', 0x135}, {u'~', 0x1c0},
      {u'"', 0x1de}, {u'\n', -1},   {u'\u00e9', -1}, {u'\u20ac', -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.character));
    EXPECT_EQ(keys.key_scan(c.character), c.scan);
  }
}

TEST(SimulatedKeyboard, SpellsWhatTheEventsType) {
  simulated_desktop desktop;
  simulated_keyboard keys(desktop);
  const std::string typed = "https://Zentlow.test/x?a=1&b=_~!";
  // spelled writes typed characters as themselves and named keys in angle brackets. A key it has
  // no name for, 0x70, shows its decimal code 112, and no events spell an empty text.
  const struct {
    std::vector<key_event> events;
    std::string spelled;
  } cases[] = {
      {typing_events(keys, typed), typed},
      {testing::control_l_batch(), "<Ctrl+L>"},
      {testing::presses({virtual_key_enter}), "<Enter>"},
      {testing::presses({0x70}), "<key 112>"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelled);
    EXPECT_EQ(simulated_keyboard::spelled(c.events), c.spelled);
  }
}

// The accessibility grabber against the simulated desktop, as a blocking focus session uses it.
TEST(SimulatedDesktopBlocking, ABlockedAddressBarShowsTheBlockingPageAfterwards) {
  config::instance().debug_log_level = log_level::errors;
  testing::manual_clock clock{0};
  // The manual clock stays installed for the test's length, and run_through_typing_pauses lets the
  // typing pauses pass on it.
  testing::scoped_clock installed{clock};
  simulated_desktop desktop(
      parse_scenario(std::string(R"({"steps": [{"at": 0, "foreground": )") + browser_window + "}]}"));
  const browser_access access = desktop.browsers();
  testing::fake_url_blocking blocking;
  // The address the scenario gives is on the blocked list, so the grabber replaces it.
  blocking.blocked = {"https://a.example/"};
  accessibility_path_settings path;
  // A depth of 5 reaches the bar, which sits at the third level: root, group, bar.
  path.tree_depth = 5;
  accessibility_url_grabber grabber(config::instance(), "chrome", "chrome", "accessibility", path,
                                    *access.accessibility, access.keys.get(), blocking);

  std::string first;
  testing::run_through_typing_pauses(clock, [&] { first = grabber.get_extended_info(); });
  // The first call returns the URL it found; the second reads the bar after the replacement.
  EXPECT_EQ(first, "https://a.example/");
  EXPECT_EQ(grabber.get_extended_info(), "https://zentlow.test/blocked");

  const std::vector<std::vector<key_event>> typed = {testing::control_l_batch(), testing::presses({virtual_key_enter})};
  // Only Ctrl+L and Enter are recorded as key batches, so the blocked address reached the bar by
  // replacement, not by typing.
  EXPECT_EQ(desktop.sent_key_events(), typed);
  EXPECT_TRUE(testing::debug_log_has("1:[simulated desktop] typed: <Ctrl+L>"));
  EXPECT_TRUE(testing::debug_log_has("1:[simulated desktop] typed: <Enter>"));
}

TEST(SimulatedDesktopBlocking, TypedTextIsRecordedAndLogged) {
  config::instance().debug_log_level = log_level::errors;
  testing::manual_clock clock{0};
  testing::scoped_clock installed{clock};
  simulated_desktop desktop;
  const browser_access access = desktop.browsers();
  // inject_input sends three batches, of which the second spells the text itself.
  testing::run_through_typing_pauses(clock, [&] { inject_input(*access.keys, "https://zentlow.test/b"); });

  const auto sent = desktop.sent_key_events();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], typing_events(*access.keys, "https://zentlow.test/b"));
  EXPECT_TRUE(testing::debug_log_has("1:[simulated desktop] typed: https://zentlow.test/b"));
}

}  // namespace
}  // namespace zt
