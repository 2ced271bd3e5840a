#include "capture/accessibility_url_grabber.h"

#include <gtest/gtest.h>

#include "capture/input_injection.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "unit/capture/browser_fakes.h"

namespace zt {
namespace {

using testing::fake_element;
using testing::group;
using testing::leaf;
using testing::text_field;

constexpr std::uint32_t focusable = accessibility_url_grabber::state_focusable;
constexpr std::uint32_t collapsed = accessibility_url_grabber::state_collapsed;
constexpr std::uint32_t linked = accessibility_url_grabber::state_linked;
constexpr std::uint32_t offscreen = accessibility_url_grabber::state_offscreen;

// `inner` wrapped in `levels` groups: it sits that many levels below the outermost group.
std::shared_ptr<fake_element> nest(int levels, std::shared_ptr<fake_element> inner) {
  for (int i = 0; i < levels; ++i) inner = group({inner});
  return inner;
}

class AccessibilityUrlGrabber : public ::testing::Test {
 protected:
  void SetUp() override {
    config::instance().debug_log_level =
        log_level::errors | log_level::url_capturing | log_level::user4 | log_level::lifetime;
  }

  std::string read(accessibility_path_settings path, bool with_keyboard = true) {
    accessibility_url_grabber grabber(config::instance(), "browser", "browser", "accessibility", path, tree_,
                                      with_keyboard ? &keys_ : nullptr, blocking_);
    return grabber.get_extended_info();
  }
  std::string read_with_depth(std::int32_t tree_depth) {
    accessibility_path_settings path;
    path.tree_depth = tree_depth;
    return read(path);
  }

  testing::fake_accessibility_tree tree_;
  testing::recording_keyboard keys_;
  testing::fake_url_blocking blocking_;
};

TEST_F(AccessibilityUrlGrabber, TakesTheValueOrNameOfTheAddressBarByItsRules) {
  const struct {
    const char* what;
    bool use_system_collapsed;
    bool allow_unfocused_url_text;
    std::shared_ptr<fake_element> element;
    const char* address;
  } cases[] = {
      {"focusable text, not focused", false, false, text_field("example.com/x"), "example.com/x"},
      {"not focusable", false, false, text_field("example.com/x", 0), ""},
      {"not editable text", false, false,
       [] {
         auto button = text_field("example.com/x");
         button->role = 43;
         return button;
       }(),
       ""},
      {"drop-down open", true, false, text_field("example.com/x"), ""},
      {"drop-down closed", true, false, text_field("example.com/x", focusable | collapsed), "example.com/x"},
      {"three-byte value", false, false, text_field("abc"), ""},
      {"four-byte value", false, false, text_field("abcd"), "abcd"},
      {"no value", false, false, text_field(std::nullopt), ""},
      {"name never read without the setting", false, false, text_field("abc", focusable, "example.org"), ""},
      {"value before name", false, true, text_field("https://v.example/", focusable, "n.example"),
       "https://v.example/"},
      {"three-byte value, name tried", false, true, text_field("abc", focusable, "example.org"), "example.org"},
      {"unfocusable, name tried", false, true, text_field("x", 0, "about:blank"), "about:blank"},
      {"file name", false, true, text_field(std::nullopt, 0, "file:///C:/a"), "file:///C:/a"},
      {"scheme", false, true, text_field(std::nullopt, 0, "zentlow://x"), "zentlow://x"},
      {"dotted four bytes", false, true, text_field(std::nullopt, 0, "x.io"), "x.io"},
      {"dotted three bytes", false, true, text_field(std::nullopt, 0, "x.i"), ""},
      {"no dot or scheme", false, true, text_field(std::nullopt, 0, "localhost"), ""},
      {"phrase", false, true, text_field(std::nullopt, 0, "Search or enter address"), ""},
      {"tab", false, true, text_field(std::nullopt, 0, "a.example\tb"), ""},
      {"linked", false, true, text_field(std::nullopt, linked, "example.org"), ""},
      {"offscreen", false, true, text_field(std::nullopt, offscreen, "example.org"), ""},
      {"no name", false, true, text_field(std::nullopt, 0), ""},
      {"name of another role", false, true,
       [] {
         auto document = text_field(std::nullopt, 0, "example.org");
         document->role = 15;
         return document;
       }(),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.root = group({c.element});
    accessibility_path_settings path;
    path.tree_depth = 5;
    path.use_system_collapsed = c.use_system_collapsed;
    path.allow_unfocused_url_text = c.allow_unfocused_url_text;
    EXPECT_EQ(read(path), c.address);
  }
}

TEST_F(AccessibilityUrlGrabber, ADepthCounterResetAfterEachFinishedChildBoundsTheDescent) {
  const struct {
    std::int32_t tree_depth;
    int level;       // of the address bar below the window's element
    int leaf_level;  // a leaf before the branch at this level; 0: none
    bool found;
  } cases[] = {
      {1, 3, 0, true}, {1, 4, 0, false}, {1, 4, 3, true}, {1, 5, 3, true}, {1, 6, 3, false},
      {5, 7, 0, true}, {5, 8, 0, false}, {5, 8, 7, true}, {5, 8, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.tree_depth << ", level " << c.level << ", leaf at "
                                      << c.leaf_level);
    tree_.root = c.leaf_level == 0
                     ? nest(c.level, text_field("https://deep.example/"))
                     : nest(c.leaf_level - 1,
                            group({leaf(), nest(c.level - c.leaf_level, text_field("https://deep.example/"))}));
    EXPECT_EQ(read_with_depth(c.tree_depth), c.found ? "https://deep.example/" : "");
  }
}

TEST_F(AccessibilityUrlGrabber, AFinishedSubtreeResetsTheCounterLikeALeaf) {
  // Below level 2 the subtree is cut off at the limit; the branch after it starts afresh.
  tree_.root = nest(1, group({nest(2, leaf()), nest(2, text_field("https://after.example/"))}));
  EXPECT_EQ(read_with_depth(1), "https://after.example/");
}

TEST_F(AccessibilityUrlGrabber, BranchesThatCannotBeReadAreSkipped) {
  const struct {
    const char* what;
    std::shared_ptr<fake_element> before;
  } cases[] = {
      {"not an element", nullptr},
      {"children cannot be fetched",
       [] {
         auto broken = group({text_field("https://hidden.example/")});
         broken->children_fail = true;
         return broken;
       }()},
      {"child count fails",
       [] {
         auto broken = group({text_field("https://hidden.example/")});
         broken->count_fails = true;
         return broken;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.root = group({c.before, text_field("https://shown.example/")});
    EXPECT_EQ(read_with_depth(5), "https://shown.example/");
  }
}

TEST_F(AccessibilityUrlGrabber, AWindowWhoseChildrenCannotBeFetchedHasNoAddress) {
  tree_.root = group({text_field("https://a.example/")});
  tree_.root->children_fail = true;
  EXPECT_EQ(read_with_depth(5), "");
  EXPECT_TRUE(testing::debug_log_has("512:[windows_extended_info_grabber_url]get_accChildCount result: 1"));
  EXPECT_TRUE(testing::debug_log_has("512:[windows_extended_info_grabber_url]AccessibleChildren: 1    depth: 0"));
}

TEST_F(AccessibilityUrlGrabber, TheFirstAddressEndsTheWalk) {
  auto later = text_field("https://second.example/");
  tree_.root = group({group({text_field("https://first.example/"), leaf()}), later});
  EXPECT_EQ(read_with_depth(5), "https://first.example/");
  EXPECT_EQ(later->value_reads, 0);
  EXPECT_EQ(blocking_.asked, std::vector<std::string>{"https://first.example/"});
}

TEST_F(AccessibilityUrlGrabber, EachWalkStartsAfresh) {
  tree_.root = group({text_field("https://a.example/")});
  accessibility_path_settings path;
  path.tree_depth = 1;
  accessibility_url_grabber grabber(config::instance(), "browser", "browser", "accessibility", path, tree_, &keys_,
                                    blocking_);
  EXPECT_EQ(grabber.get_extended_info(), "https://a.example/");
  tree_.root = nest(3, text_field("https://b.example/"));
  EXPECT_EQ(grabber.get_extended_info(), "https://b.example/");
  tree_.root = group({leaf()});
  EXPECT_EQ(grabber.get_extended_info(), "");
}

TEST_F(AccessibilityUrlGrabber, LogsWhatTheElementsAnswerWithPlaceholdersForMissingAnswers) {
  tree_.root = group({leaf(), text_field(std::nullopt, 0, std::nullopt)});
  accessibility_path_settings path;
  path.allow_unfocused_url_text = true;
  EXPECT_EQ(read(path), "");
  for (const char* line : {
           "32:[windows_extended_info_grabber_url]ctor",
           "512:[windows_extended_info_grabber_url]AccessibleObjectFromWindow result: 0",
           "512:[windows_extended_info_grabber_url]get_accRole hresult: 0   role_id: 43   value: NO ROLE",
           "512:[windows_extended_info_grabber_url]get_accRole hresult: 0   role_id: 42   value: editable text",
           "512:[windows_extended_info_grabber_url]get_accState hresult: 0   state_id: 0   value: some state",
           "32768:[windows_extended_info_grabber_url]get_accValue hresult: 1   value: NO VALUE",
           "512:[windows_extended_info_grabber_url]Value: NO VALUE",
           "512:[windows_extended_info_grabber_url]get_accName hresult: 1   value: NO NAME",
           "32:[windows_extended_info_grabber_url]dtor",
       }) {
    EXPECT_TRUE(testing::debug_log_has(line)) << line;
  }
}

TEST_F(AccessibilityUrlGrabber, AWindowWithoutAnElementHasNoAddress) {
  tree_.fails = true;
  EXPECT_EQ(read_with_depth(5), "");
  EXPECT_TRUE(testing::debug_log_has("512:[windows_extended_info_grabber_url]AccessibleObjectFromWindow result: " +
                                     std::to_string(testing::fake_failure)));

  tree_.fails = false;
  tree_.root = nullptr;
  EXPECT_EQ(read_with_depth(5), "");
  EXPECT_TRUE(testing::debug_log_has("512:[windows_extended_info_grabber_url]acc_main invalid"));
}

TEST_F(AccessibilityUrlGrabber, ExceptionsNeverLeaveAndLeaveNoAddress) {
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* logged;
  } cases[] = {
      {"the window's element", [this] { tree_.throws = true; },
       "512:[windows_extended_info_grabber_url:set_active_url] Caught std::exception getting acc_mainno window"},
      {"an element, standard", [this] { tree_.root->children[1]->on_role = [] { throw std::runtime_error("gone"); }; },
       "2:[windows_extended_info_grabber_url:get_extended_info] Caught std::exception in set_active_url: gone"},
      {"an element, other", [this] { tree_.root->children[1]->on_role = [] { throw 7; }; },
       "2:[windows_extended_info_grabber_url:get_extended_info] Caught unknown exception in set_active_url"},
      // The address was found before the focus session failed: it is not reported.
      {"the focus session", [this] { blocking_.on_ask = [] { throw std::runtime_error("session"); }; },
       "2:[windows_extended_info_grabber_url:get_extended_info] Caught std::exception in set_active_url: session"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree_ = testing::fake_accessibility_tree();
    blocking_.on_ask = nullptr;
    tree_.root = group({leaf(), text_field("https://a.example/")});
    c.prepare();
    EXPECT_EQ(read_with_depth(5), "");
    EXPECT_TRUE(testing::debug_log_has(c.logged));
  }
}

class AccessibilityUrlGrabberBlocking : public AccessibilityUrlGrabber {
 protected:
  void SetUp() override {
    AccessibilityUrlGrabber::SetUp();
    bar_ = text_field("https://blocked.example/");
    tree_.root = group({bar_});
    blocking_.blocked = {"https://blocked.example/"};
  }

  // Reads with the path settings, going through the pauses of typing.
  std::string read_typing(bool inject_input) {
    accessibility_path_settings path;
    path.inject_input = inject_input;
    std::string address;
    testing::run_through_typing_pauses(clock_, [&] { address = read(path); });
    return address;
  }

  testing::manual_clock clock_{0};
  testing::scoped_clock installed_{clock_};
  std::shared_ptr<fake_element> bar_;
};

TEST_F(AccessibilityUrlGrabberBlocking, AnAllowedAddressIsLeftAlone) {
  blocking_.blocked.clear();
  EXPECT_EQ(read_with_depth(5), "https://blocked.example/");
  EXPECT_TRUE(bar_->replaced_with.empty());
  EXPECT_TRUE(keys_.batches().empty());
}

TEST_F(AccessibilityUrlGrabberBlocking, WithInputInjectionTheRedirectIsTyped) {
  EXPECT_EQ(read_typing(true), "https://blocked.example/");
  EXPECT_TRUE(bar_->replaced_with.empty());
  EXPECT_TRUE(testing::debug_log_has(
      "512:[windows_extended_info_grabber_url]attempting to block url: https://blocked.example/"));
  EXPECT_TRUE(testing::debug_log_has("512:[windows_system::inject_input()]injecting: https://zentlow.test/blocked"));
  const auto batches = keys_.batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0], testing::control_l_batch());
  EXPECT_EQ(batches[1], typing_events(keys_, "https://zentlow.test/blocked"));
}

TEST_F(AccessibilityUrlGrabberBlocking, AReplacedTextIsConfirmedWithEnterAndNothingTyped) {
  EXPECT_EQ(read_typing(false), "https://blocked.example/");
  EXPECT_EQ(bar_->replaced_with, std::vector<std::string>{"https://zentlow.test/blocked"});
  const std::vector<std::vector<key_event>> expected = {testing::control_l_batch(),
                                                        testing::presses({virtual_key_enter})};
  EXPECT_EQ(keys_.batches(), expected);
  EXPECT_TRUE(testing::debug_log_has("512:[windows_system::inject_input()]injecting: "));
}

TEST_F(AccessibilityUrlGrabberBlocking, AFailedReplacementIsLoggedAndTheRedirectTyped) {
  const struct {
    bool through_editable_text;
    const char* logged;
  } cases[] = {
      {true, "514:[windows_extended_info_grabber_url]IAccessible2::replaceText failed with hresult: -5"},
      {false, "514:[windows_extended_info_grabber_url]put_accValue failed with hresult: -5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    const std::size_t earlier = keys_.batches().size();
    bar_->replacement = text_replacement{false, c.through_editable_text, -5};
    EXPECT_EQ(read_typing(false), "https://blocked.example/");
    EXPECT_TRUE(testing::debug_log_has(c.logged));
    const auto batches = keys_.batches();
    ASSERT_EQ(batches.size(), earlier + 3);
    EXPECT_EQ(batches[earlier + 1], typing_events(keys_, "https://zentlow.test/blocked"));
  }
}

TEST_F(AccessibilityUrlGrabberBlocking, WithoutAKeyboardNothingIsTyped) {
  accessibility_path_settings path;
  path.inject_input = true;
  EXPECT_EQ(read(path, false), "https://blocked.example/");
  EXPECT_TRUE(testing::debug_log_has(
      "514:[windows_extended_info_grabber_url]no keyboard on this desktop; not typing: https://zentlow.test/blocked"));
}

}  // namespace
}  // namespace zt
