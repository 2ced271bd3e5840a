#include "windows/win32_window_tree.h"

#include <gtest/gtest.h>

#include <future>
#include <set>

#include "capture/address_bar_url_grabber.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "unit/capture/browser_fakes.h"
#include "unit/windows/test_browser_window.h"
#include "windows/wide_text.h"

namespace zt {
namespace {

using testing::test_browser_window;

window_handle handle_of(HWND window) { return reinterpret_cast<window_handle>(window); }

TEST(Win32WindowTree, LeadsFromTheWindowInFrontToItsAddressControl) {
  for (const std::wstring& control_class : {std::wstring(L"Edit"), std::wstring(testing::omnibox_class)}) {
    const std::string class_text = to_utf8(control_class);
    SCOPED_TRACE(class_text);
    test_browser_window window(control_class, "https://example.com/");
    ASSERT_TRUE(window.in_front());
    win32_window_tree tree;

    ASSERT_EQ(tree.foreground_window(), handle_of(window.top()));
    const window_handle panel = tree.first_child(tree.foreground_window());
    ASSERT_EQ(panel, handle_of(window.panel()));
    std::set<window_handle> below_panel;
    for (window_handle child = tree.first_child(panel); child != 0; child = tree.next_sibling(child)) {
      ASSERT_TRUE(below_panel.insert(child).second) << "the sibling chain comes round again";
    }
    EXPECT_EQ(below_panel, (std::set<window_handle>{handle_of(window.decoy()), handle_of(window.control())}));
    EXPECT_EQ(tree.first_child(handle_of(window.control())), 0u);

    unsigned long error = 0;
    EXPECT_EQ(tree.class_name(handle_of(window.control()), error), class_text);
    EXPECT_EQ(tree.class_name(handle_of(window.decoy()), error), "Static");
  }
}

TEST(Win32WindowTree, ReadsTextInUtf16CharactersAsUtf8) {
  // 8 + 2 + 4 + 1 UTF-16 characters.
  const std::string address = "https://例え.jp/ß";
  test_browser_window window(L"Edit", address);
  win32_window_tree tree;
  const window_handle control = handle_of(window.control());

  EXPECT_EQ(tree.text_length(control), 15);
  const window_text whole = tree.text(control, 15);
  EXPECT_EQ(whole.copied, 15);
  EXPECT_EQ(whole.text, address);
  const window_text start = tree.text(control, 10);
  EXPECT_EQ(start.copied, 10);
  EXPECT_EQ(start.text, "https://例え");
}

TEST(Win32WindowTree, ReplacesTheTextAndPressesEnterInTheControl) {
  test_browser_window window(testing::omnibox_class, "https://example.com/");
  win32_window_tree tree;
  const window_handle control = handle_of(window.control());

  tree.set_text(control, "https://zentlow.example/blocked?from=café");
  tree.press_enter(control);

  EXPECT_EQ(window.control_text(), "https://zentlow.example/blocked?from=café");
  EXPECT_EQ(window.last_key(), static_cast<WPARAM>(VK_RETURN));
  EXPECT_EQ(window.last_key_flags(), 13);
}

TEST(Win32WindowTree, AWindowThatIsGoneHasNoClassNameAndNoText) {
  HWND gone = nullptr;
  {
    test_browser_window window(L"Edit", "https://example.com/");
    gone = window.control();
  }
  win32_window_tree tree;
  unsigned long error = 0;

  EXPECT_EQ(tree.class_name(handle_of(gone), error), std::nullopt);
  EXPECT_NE(error, 0u);  // Windows says ERROR_INVALID_WINDOW_HANDLE, Wine ERROR_INVALID_PARAMETER
  EXPECT_EQ(tree.text_length(handle_of(gone)), 0);
  EXPECT_EQ(tree.text(handle_of(gone), 20).text, "");
  EXPECT_EQ(tree.first_child(handle_of(gone)), 0u);
}

// A browser whose window thread is busy must not hold up the scanning thread.
TEST(Win32WindowTree, AWindowThatDoesNotAnswerReadsAsEmpty) {
  std::promise<HWND> created;
  std::promise<void> released;
  std::thread busy([&created, released_future = released.get_future()] {
    const HWND window = CreateWindowExW(0, L"Edit", L"https://example.com/", WS_OVERLAPPEDWINDOW, 0, 0, 100, 30,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    created.set_value(window);
    released_future.wait();  // answers no message meanwhile
    DestroyWindow(window);
  });
  const HWND window = created.get_future().get();
  win32_window_tree tree;

  EXPECT_EQ(tree.text_length(handle_of(window)), 0);
  EXPECT_EQ(tree.text(handle_of(window), 19).copied, 0);

  released.set_value();
  busy.join();
}

// The address-bar search over this tree, in a browser-like window of the test's own.
class Win32WindowTreeAddressBar : public ::testing::Test {
 protected:
  void SetUp() override { config::instance().debug_log_level = log_level::errors | log_level::url_capturing; }

  std::string read(const std::string& application_name) {
    address_bar_url_grabber grabber(config::instance(), application_name, application_name, "iexplore", tree_,
                                    blocking_);
    return grabber.get_extended_info();
  }

  win32_window_tree tree_;
  testing::fake_url_blocking blocking_;
};

TEST_F(Win32WindowTreeAddressBar, ReadsTheControlThatTheBrowserKeepsItsAddressIn) {
  const std::string long_address = "https://example.com/" + std::string(580, 'a');
  const struct {
    const char* what;
    const char* application_name;
    const wchar_t* control_class;
    std::string text;
    const char* address;
  } cases[] = {
      {"chrome's omnibox", "chrome", testing::omnibox_class, "https://example.com/ß", "https://example.com/ß"},
      {"an edit control of iexplore", "iexplore", L"Edit", "https://example.com/", "https://example.com/"},
      {"an edit control of chrome", "chrome", L"Edit", "https://example.com/", ""},
      {"opera, which has no known address control", "opera", testing::omnibox_class, "https://example.com/", ""},
      {"a text of 600 characters", "iexplore", L"Edit", long_address, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    test_browser_window window(test.control_class, test.text);
    ASSERT_TRUE(window.in_front());

    EXPECT_EQ(read(test.application_name), test.address);
  }
}

TEST_F(Win32WindowTreeAddressBar, SendsABlockedBrowserToTheBlockingPage) {
  test_browser_window window(testing::omnibox_class, "https://blocked.example/");
  ASSERT_TRUE(window.in_front());
  blocking_.blocked = {"https://blocked.example/"};

  EXPECT_EQ(read("chrome"), "https://blocked.example/");

  EXPECT_EQ(window.control_text(), blocking_.redirect);
  EXPECT_EQ(window.last_key(), static_cast<WPARAM>(VK_RETURN));
}

}  // namespace
}  // namespace zt
