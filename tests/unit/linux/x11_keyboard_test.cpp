#include "linux/x11_keyboard.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <string>

#include "capture/input_injection.h"
#include "support/eventually.h"
#include "unit/linux/x11_fixture.h"

namespace zt::testing {
namespace {

class X11Keyboard : public x11_test {
 protected:
  void SetUp() override {
    x11_test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    keys = x11_keyboard::open(session->display());
    ASSERT_NE(keys, nullptr);
    window = session->open_window("typing", {"--print-typed"});
    session->activate(window.id);
  }

  // What the window in front saw typed by the browser typing sequence (Ctrl+L, text, Enter).
  std::string typed_through(const std::string& text) {
    inject_input(*keys, text);
    const std::string line = window.program->read_line();
    return line.rfind("typed ", 0) == 0 ? line.substr(6) : "(no typed text: " + line + ")";
  }

  // Whether the server has any key down, a modifier above all. Asked on another connection, it
  // may answer before the keyboard's last events are handled: wait for it to say none.
  bool any_key_down() {
    const auto keymap = x11_wait(*connection, xcb_query_keymap_reply, xcb_query_keymap(connection->get()));
    const auto pointer =
        x11_wait(*connection, xcb_query_pointer_reply, xcb_query_pointer(connection->get(), connection->root()));
    if (!keymap || !pointer) throw std::runtime_error("the server did not answer");
    const bool modifiers = (pointer->mask & 0xff) != 0;
    return modifiers || std::any_of(std::begin(keymap->keys), std::end(keymap->keys), [](auto bits) { return bits; });
  }

  std::shared_ptr<x11_keyboard> keys;
  x11_test_window window;
};

TEST_F(X11Keyboard, TypesTextIntoTheWindowInFrontOnAUsLayout) {
  const struct {
    const char* text;
    const char* arrives;
  } cases[] = {
      {"https://zentlow.test/a-b_c.html?q=1+2&x=%20;y=[3],{4}#top",
       "https://zentlow.test/a-b_c.html?q=1+2&x=%20;y=[3],{4}#top"},
      {"`~!@$^*()\\|'\"<>", "`~!@$^*()\\|'\"<>"},
      {"Capitals ABC xyz 0123456789", "Capitals ABC xyz 0123456789"},
      // No key on the layout: left out.
      {"caf\xc3\xa9 \xe2\x82\xac", "caf "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(typed_through(c.text), c.arrives);
  }
  EXPECT_TRUE(eventually([&] { return !any_key_down(); }));
}

TEST_F(X11Keyboard, TypesTheAltGrLevelOfALayoutThatHasOne) {
  ASSERT_TRUE(session->run({"setxkbmap", "de"}));
  // The keyboard learns of the new layout from the server's events: Q with AltGr types "@".
  ASSERT_TRUE(eventually([&] { return keys->key_scan(u'@') == 0x600 + 'Q'; }));
  // On this layout Y and Z trade places, ":" and "/" are on the Shift level, "@", "€" and "{"
  // on the AltGr level.
  const std::string text = "user@zentlow.test/\xe2\x82\xac?yz:{1}";
  EXPECT_EQ(typed_through(text), text);
  EXPECT_TRUE(eventually([&] { return !any_key_down(); }));
}

TEST_F(X11Keyboard, ReleasesTheKeysABatchLeavesDown) {
  keys->send({{virtual_key_shift, false}, {'A', false}, {virtual_key_right_alt, false}, {virtual_key_control, false}});
  // The batch's own "A", then "x" typed after it: with Control still held the "x" would spell
  // nothing, with Shift "X".
  EXPECT_EQ(typed_through("x"), "Ax");
  EXPECT_TRUE(eventually([&] { return !any_key_down(); }));
}

TEST_F(X11Keyboard, AnswersNothingAndSendsNothingOnceTheServerIsGone) {
  ASSERT_NE(keys->key_scan(u'a'), -1);
  session->kill_server();
  EXPECT_TRUE(eventually([&] { return keys->key_scan(u'a') == -1; }));
  keys->send({{'A', false}, {'A', true}});
}

}  // namespace
}  // namespace zt::testing
