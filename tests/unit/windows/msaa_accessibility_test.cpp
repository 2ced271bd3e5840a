/*
 * Tests the MSAA accessibility node, the tree and the modal-owner lookup, both against real
 * windows and against fakes. The real windows are test_browser_window objects with an Edit control
 * that holds a non-ASCII address. The fakes are fake_accessible_element objects whose behaviour
 * table decides each COM answer and which record what they were asked. Real-window tests get an
 * IAccessible from AccessibleObjectFromWindow inside a COM apartment and read its role, state,
 * value, name and children. The fakes fix how replace_text chooses between IAccessible2 editable
 * text and setting the value, and how simple children show up.
 */
#include <gtest/gtest.h>
#include <oleacc.h>

#include "capture/accessibility_url_grabber.h"
#include "config/config.h"
#include "support/eventually.h"
#include "unit/capture/browser_fakes.h"
#include "unit/windows/fake_accessible_element.h"
#include "unit/windows/test_browser_window.h"
#include "windows/com_apartment.h"
#include "windows/modal_dialog_owner.h"
#include "windows/msaa_accessibility_node.h"
#include "windows/msaa_accessibility_tree.h"

namespace zt {
namespace {

using Microsoft::WRL::ComPtr;
using testing::fake_accessible_element;
using testing::test_browser_window;

// The non-ASCII character checks that values come back intact as UTF-8 in std::string.
constexpr const char* address = "https://example.com/straße?q=1";

// The element of a window's contents, as the walk meets it below the window's own element.
std::unique_ptr<msaa_accessibility_node> contents_of(HWND window) {
  // AccessibleObjectFromWindow needs COM to be entered on the calling thread.
  enter_com_apartment();
  ComPtr<IAccessible> element;
  // OBJID_CLIENT asks for the client area's element rather than the frame's; the cast is needed
  // because the constant is a negative LONG.
  AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(element.GetAddressOf()));
  // Null when no element came back, which each test asserts against before using the result.
  return element ? std::make_unique<msaa_accessibility_node>(std::move(element)) : nullptr;
}

class MsaaAccessibilityNode : public ::testing::Test {
 protected:
  // A fresh window for each test, so text replaced in one test cannot leak into another.
  test_browser_window window_{L"Edit", address};
};

TEST_F(MsaaAccessibilityNode, AnEditControlIsAFocusableEditableTextWhoseValueIsItsText) {
  const auto edit = contents_of(window_.control());
  ASSERT_NE(edit, nullptr);

  // Each answer carries the HRESULT, the value and a readable text form; the text form is only
  // checked for being non-empty.
  const accessibility_answer<long> role = edit->role();
  EXPECT_EQ(role.result, S_OK);
  EXPECT_EQ(role.value, accessibility_url_grabber::role_editable_text);
  EXPECT_FALSE(role.text.empty());

  const accessibility_answer<std::uint32_t> state = edit->state();
  EXPECT_EQ(state.result, S_OK);
  // The state is optional; ASSERT stops the test before an empty one would be dereferenced.
  ASSERT_TRUE(state.value);
  EXPECT_NE(*state.value & accessibility_url_grabber::state_focusable, 0u);
  EXPECT_FALSE(state.text.empty());

  const accessibility_answer<std::string> value = edit->value();
  EXPECT_EQ(value.result, S_OK);
  EXPECT_EQ(value.value, std::string(address));
  // An edit control is named by the label before it.
  EXPECT_EQ(edit->name().value, "not the address");

  // An edit control has no children, and children() returns an engaged but empty list rather than
  // nothing.
  EXPECT_EQ(edit->child_count().value, 0);
  const auto children = edit->children();
  ASSERT_TRUE(children);
  EXPECT_TRUE(children->empty());
}

TEST_F(MsaaAccessibilityNode, ReplacingTheTextOfAnEditControlSetsItsValue) {
  const auto edit = contents_of(window_.control());
  ASSERT_NE(edit, nullptr);
  // A second non-ASCII address checks the conversion to wide text on the way in.
  const std::string blocking_page = "https://zentlow.example/blocked?from=café";

  const text_replacement replaced = edit->replace_text(blocking_page);

  EXPECT_TRUE(replaced.succeeded);
  // A plain edit control has no IAccessible2: its value is set.
  EXPECT_FALSE(replaced.through_editable_text);
  EXPECT_EQ(replaced.result, S_OK);
  // Checked through both the control's own text and a fresh read of the accessible value.
  EXPECT_EQ(window_.control_text(), blocking_page);
  EXPECT_EQ(edit->value().value, blocking_page);
}

TEST_F(MsaaAccessibilityNode, AWindowsContentsAreNamedByItsTitleAndHaveNoValueButChildWindows) {
  const auto contents = contents_of(window_.top());
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(contents->name().value, "Zentlow test browser");
  // The window's contents have no value, so the answer holds an empty optional rather than an
  // empty string.
  EXPECT_EQ(contents->value().value, std::nullopt);
  const auto children = contents->children();
  ASSERT_TRUE(children);
  ASSERT_EQ(children->size(), 1u);  // the panel
  EXPECT_NE(children->front(), nullptr);
}

TEST(MsaaTextReplacement, UsesIAccessible2EditableTextWhereOfferedElseSetsTheValue) {
  // Per case: the fake's behaviour, the expected outcome, and the editable-text and value calls
  // the fake must have recorded.
  const struct {
    const char* what;
    fake_accessible_element::behaviour element;
    text_replacement expected;
    std::vector<std::wstring> replaced;
    std::vector<std::wstring> put_values;
  } cases[] = {
      {"editable text from the start to the end",
       {true, S_OK, S_OK, {}},
       {true, true, S_OK},
       {L"0 -1 https://b.example/"},
       {}},
      {"editable text refuses: the value is not tried",
       {true, E_FAIL, S_OK, {}},
       {false, true, E_FAIL},
       {L"0 -1 https://b.example/"},
       {}},
      {"no editable text: the value is set", {false, S_OK, S_OK, {}}, {true, false, S_OK}, {}, {L"https://b.example/"}},
      {"the value is left as it was", {false, S_OK, S_FALSE, {}}, {false, false, S_FALSE}, {}, {L"https://b.example/"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const ComPtr<fake_accessible_element> element = fake_accessible_element::make(test.element);

    // The node is built straight from the fake, so no window is involved.
    const text_replacement replaced = msaa_accessibility_node(element).replace_text("https://b.example/");

    EXPECT_EQ(replaced.succeeded, test.expected.succeeded);
    EXPECT_EQ(replaced.through_editable_text, test.expected.through_editable_text);
    EXPECT_EQ(replaced.result, test.expected.result);
    EXPECT_EQ(element->asked().replaced, test.replaced);
    EXPECT_EQ(element->asked().put_values, test.put_values);
  }
}

TEST(MsaaChildren, SimpleChildrenAreNotElements) {
  const ComPtr<IAccessible> leaf = fake_accessible_element::make({});
  // The null entry among the children is expected to stay a null slot, so the indices of the other
  // children still line up.
  const ComPtr<fake_accessible_element> parent =
      fake_accessible_element::make({false, S_OK, S_OK, {leaf, nullptr, leaf}});

  const auto children = msaa_accessibility_node(parent).children();

  ASSERT_TRUE(children);
  ASSERT_EQ(children->size(), 3u);
  EXPECT_NE((*children)[0], nullptr);
  EXPECT_EQ((*children)[1], nullptr);
  EXPECT_NE((*children)[2], nullptr);
}

TEST(MsaaAccessibilityTree, TheRootIsTheElementOfTheWindowInFront) {
  test_browser_window window(L"Edit", address);
  // The root is read from the foreground window, so the test window must be in front first.
  ASSERT_TRUE(window.in_front());

  msaa_accessibility_tree tree;
  const accessibility_root root = tree.foreground_root();

  EXPECT_FALSE(root.failed);
  EXPECT_EQ(root.result, S_OK);
  EXPECT_NE(root.node, nullptr);
}

TEST(MsaaAccessibilityTree, TheAddressWalkFindsTheEditControlInTheWindow) {
  test_browser_window window(L"Edit", address);
  ASSERT_TRUE(window.in_front());
  msaa_accessibility_tree tree;
  {
    const accessibility_root root = tree.foreground_root();
    ASSERT_NE(root.node, nullptr);
    // Wine's window elements are stubs that answer E_NOTIMPL; Windows' hold the window's parts.
    if (!root.node->child_count().value) GTEST_SKIP() << "the window's element has no children on this system";
  }
  testing::fake_url_blocking blocking;
  accessibility_path_settings path;
  path.tree_depth = 5;
  accessibility_url_grabber grabber(config::instance(), "chrome", "chrome", "accessibility", path, tree, nullptr,
                                    blocking);

  // The walk must return the edit control's complete address, unchanged.
  EXPECT_EQ(grabber.get_extended_info(), address);
}

TEST(MsaaRootWindow, AnOwnedWindowInFrontIsReadThroughItsOwnerOnlyWhileItIsModal) {
  // Both modes in one test: a non-modal owned window is read as itself, while a modal one is read
  // through its owner.
  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "modal" : "not modal");
    test_browser_window window(L"Edit", address);
    ASSERT_TRUE(window.in_front());
    // Before anything is owned, the window in front is its own answer.
    EXPECT_EQ(window_behind_modal_dialog(GetForegroundWindow()), window.top());

    const HWND owned = window.open_owned_window(modal);
    ASSERT_NE(owned, nullptr);
    // Waits until the owned window really holds the foreground, since activation can lag behind
    // creation.
    ASSERT_TRUE(testing::eventually([owned] { return GetForegroundWindow() == owned; }));

    EXPECT_EQ(window_behind_modal_dialog(owned), modal ? window.top() : owned);
  }
}

TEST(MsaaRootWindow, NoWindowInFrontIsNoWindowToRead) { EXPECT_EQ(window_behind_modal_dialog(nullptr), nullptr); }

}  // namespace
}  // namespace zt
