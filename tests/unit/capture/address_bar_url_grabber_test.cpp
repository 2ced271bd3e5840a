#include "capture/address_bar_url_grabber.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "unit/capture/browser_fakes.h"

namespace zt {
namespace {

// Windows by handle: handle n is windows[n - 1]; the first one added is in front.
struct fake_window_tree : window_tree {
  struct window {
    std::optional<std::string> class_name;  // none: the class cannot be read
    std::string text;
    std::vector<window_handle> children;
    window_handle next = 0;
  };
  std::vector<window> windows;
  std::vector<std::string> actions;  // what was done to which window, in order

  window_handle add(window_handle parent, std::optional<std::string> class_name, std::string text = "") {
    windows.push_back({std::move(class_name), std::move(text), {}, 0});
    const window_handle made = windows.size();
    if (parent != 0) {
      auto& siblings = at(parent).children;
      if (!siblings.empty()) at(siblings.back()).next = made;
      siblings.push_back(made);
    }
    return made;
  }
  window& at(window_handle handle) { return windows.at(handle - 1); }

  window_handle foreground_window() override { return windows.empty() ? 0 : 1; }
  window_handle first_child(window_handle handle) override {
    return at(handle).children.empty() ? 0 : at(handle).children.front();
  }
  window_handle next_sibling(window_handle handle) override { return at(handle).next; }
  std::optional<std::string> class_name(window_handle handle, unsigned long& error) override {
    actions.push_back("class " + std::to_string(handle));
    if (!at(handle).class_name) error = 5;
    return at(handle).class_name;
  }
  long text_length(window_handle handle) override { return static_cast<long>(at(handle).text.size()); }
  window_text text(window_handle handle, long max_characters) override {
    actions.push_back("read " + std::to_string(handle) + " " + std::to_string(max_characters));
    const std::string copied = at(handle).text.substr(0, static_cast<std::size_t>(max_characters));
    return {static_cast<long>(copied.size()), copied};
  }
  void set_text(window_handle handle, const std::string& text) override {
    actions.push_back("set " + std::to_string(handle) + " " + text);
  }
  void press_enter(window_handle handle) override { actions.push_back("enter " + std::to_string(handle)); }
};

class AddressBarUrlGrabber : public ::testing::Test {
 protected:
  void SetUp() override {
    config::instance().debug_log_level = log_level::errors | log_level::url_capturing | log_level::lifetime;
    top_ = windows_.add(0, "IEFrame");
  }

  std::string read(const std::string& application_name) {
    address_bar_url_grabber grabber(config::instance(), application_name, application_name, "iexplore", windows_,
                                    blocking_);
    return grabber.get_extended_info();
  }

  fake_window_tree windows_;
  testing::fake_url_blocking blocking_;
  window_handle top_ = 0;
};

TEST_F(AddressBarUrlGrabber, ReadsOnlyTheKnownAddressBarOfEachApplication) {
  windows_.add(top_, "Edit", "https://edit.example/");
  windows_.add(top_, "Chrome_OmniboxView", "https://omnibox.example/");
  const struct {
    const char* application;
    const char* address;
  } cases[] = {
      {"iexplore", "https://edit.example/"},
      {"chrome", "https://omnibox.example/"},
      {"opera", ""},
      {"Chrome", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.application);
    EXPECT_EQ(read(c.application), c.address);
  }
  EXPECT_TRUE(address_bar_url_grabber::is_address_bar("iexplore", "Edit"));
  EXPECT_FALSE(address_bar_url_grabber::is_address_bar("iexplore", "Chrome_OmniboxView"));
}

TEST_F(AddressBarUrlGrabber, SearchesDepthFirstAndStopsAtTheFirstAddressBarRead) {
  const window_handle toolbar = windows_.add(top_, "ToolbarWindow32");
  const window_handle first = windows_.add(toolbar, "Chrome_OmniboxView", "https://first.example/");
  windows_.add(top_, "Chrome_OmniboxView", "https://second.example/");
  EXPECT_EQ(read("chrome"), "https://first.example/");
  EXPECT_EQ(windows_.actions,
            (std::vector<std::string>{"class " + std::to_string(toolbar), "class " + std::to_string(first),
                                      "read " + std::to_string(first) + " 22"}));
}

TEST_F(AddressBarUrlGrabber, ATextThatIsEmptyOrTooLongIsNotReadAndTheSearchGoesOnBelowIt) {
  const struct {
    std::size_t length;
    bool read;
  } cases[] = {{0, false}, {1, true}, {511, true}, {512, false}, {600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    windows_ = fake_window_tree();
    top_ = windows_.add(0, "IEFrame");
    const window_handle outer = windows_.add(top_, "Edit", std::string(c.length, 'x'));
    windows_.add(outer, "Edit", "https://inner.example/");
    EXPECT_EQ(read("iexplore"), c.read ? std::string(c.length, 'x') : "https://inner.example/");
  }
  EXPECT_TRUE(testing::debug_log_has("512:[url_ie]SendMessage WM_GETNEXTLENGTH result: 600"));
}

TEST_F(AddressBarUrlGrabber, ABlockedAddressIsReplacedAndEnterSent) {
  windows_.add(top_, "Static");
  const window_handle omnibox = windows_.add(top_, "Chrome_OmniboxView", "https://blocked.example/");
  blocking_.blocked = {"https://blocked.example/"};
  EXPECT_EQ(read("chrome"), "https://blocked.example/");
  const std::string handle = std::to_string(omnibox);
  EXPECT_EQ(std::vector<std::string>(windows_.actions.end() - 2, windows_.actions.end()),
            (std::vector<std::string>{"set " + handle + " https://zentlow.test/blocked", "enter " + handle}));
  EXPECT_EQ(blocking_.asked, std::vector<std::string>{"https://blocked.example/"});
}

TEST_F(AddressBarUrlGrabber, AtMost500SiblingsAreExaminedPerLevel) {
  const struct {
    int siblings_before;
    const char* address;
  } cases[] = {{499, "https://a.example/"}, {500, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.siblings_before);
    windows_ = fake_window_tree();
    top_ = windows_.add(0, "IEFrame");
    for (int i = 0; i < c.siblings_before; ++i) windows_.add(top_, "Static");
    windows_.add(top_, "Edit", "https://a.example/");
    EXPECT_EQ(read("iexplore"), c.address);
  }
}

TEST_F(AddressBarUrlGrabber, LogsEachWindowLookedAt) {
  const window_handle unreadable = windows_.add(top_, std::nullopt);
  windows_.add(unreadable, "Edit", "https://a.example/");
  EXPECT_EQ(read("iexplore"), "https://a.example/");
  for (const char* line : {
           "32:[windows_extended_info_grabber_url_ie]ctor",
           "512:[url_ie]browser_handle: 0x2",
           "512:[url_ie]GetClassName error: 5",
           "512:  Class Name: ",
           "512:[url_ie]browser_handle: 0x3",
           "512:  Class Name: Edit",
           "512:[url_ie]SendMessage WM_GETNEXTLENGTH result: 18",
           "512:[url_ie]SendMessage WM_GETTEXT result: 18",
           "512:    WM_GETTEXT: https://a.example/",
           "32:[windows_extended_info_grabber_url_ie]dtor",
       }) {
    EXPECT_TRUE(testing::debug_log_has(line)) << line;
  }
}

TEST_F(AddressBarUrlGrabber, AWindowWithoutChildrenHasNoAddress) {
  EXPECT_EQ(read("iexplore"), "");
  EXPECT_TRUE(testing::debug_log_has("512:[url_ie]browser_handle: 0x0"));
}

}  // namespace
}  // namespace zt
