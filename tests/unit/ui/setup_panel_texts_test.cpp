/*
 * Checks setup_panel_texts_for, which maps a setup panel state, a signed-in flag and a detail
 * string to the panel's title, body, detail, links, button captions, and error-icon and marquee
 * flags. A table drives the per-state check. Further tests pin the exact fixed details and the
 * body and sign-in link wording that depend on signing in. They also cover
 * installer_failure_reason and installer_failure_detail, which build the detail text for a failed
 * install.
 */
#include "ui/setup_panel_texts.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

// One expected panel per state. body_start is only a prefix of the body, an empty primary means
// the primary caption must be empty, and detail_is_given says the detail argument must appear
// unchanged.
struct panel_case {
  setup_panel_state state;
  const char* title;
  const char* body_start;
  bool detail_is_given;
  bool manual_link;
  const char* primary;
  const char* dismiss;
  bool error_icon;
  bool marquee;
};

// The two failure states take the caller's detail and show the error icon. The two in-progress
// states show a marquee and offer Close where the others offer Not now. A manual download link
// appears for no_installer and install_failed.
const panel_case panel_cases[] = {
    {setup_panel_state::installer_available, "Finish setting up the Zentlow Assistant",
     "The Assistant window runs on Microsoft Edge WebView2", false, false, "Install now", "Not now", false, false},
    {setup_panel_state::no_installer, "Finish setting up the Zentlow Assistant",
     "The Assistant window runs on Microsoft Edge WebView2", false, true, "", "Not now", false, false},
    {setup_panel_state::installing, "Installing Microsoft Edge WebView2...", "Downloading from Microsoft.", false, false,
     "", "Close", false, true},
    {setup_panel_state::install_failed, "The WebView2 download didn't finish", "Check your internet connection", true,
     true, "Try again", "Not now", true, false},
    {setup_panel_state::starting, "Starting the Zentlow Assistant...", "One moment.", false, false, "", "Close", false,
     true},
    {setup_panel_state::start_failed, "The Assistant couldn't start", "Microsoft Edge WebView2 is installed", true,
     false, "Try again", "Not now", true, false},
};

TEST(SetupPanelTexts, EachStateHasItsTitleButtonsAndIcon) {
  for (const panel_case& expected : panel_cases) {
    SCOPED_TRACE(static_cast<int>(expected.state));
    // Every state gets the same detail string; states whose detail_is_given is false have their
    // detail checked only in FixedDetailsOfTheMissingRuntimeStates.
    const setup_panel_texts texts = setup_panel_texts_for(expected.state, true, "Error 0x80004005.");
    EXPECT_EQ(texts.title, expected.title);
    // rfind with position 0 can only match at the start, so this checks for a prefix; the sign-in
    // dependent tail of the body is left to the next tests.
    EXPECT_EQ(texts.body.rfind(expected.body_start, 0), 0u) << texts.body;
    if (expected.detail_is_given) {
      EXPECT_EQ(texts.detail, "Error 0x80004005.");
    }
    EXPECT_EQ(texts.manual_download_link.empty(), !expected.manual_link);
    EXPECT_EQ(texts.primary_button, expected.primary);
    EXPECT_EQ(texts.dismiss_button, expected.dismiss);
    EXPECT_EQ(texts.error_icon, expected.error_icon);
    EXPECT_EQ(texts.marquee, expected.marquee);
  }
}

// These states replace the detail argument with their own: installer_available and no_installer
// give a fixed sentence, and installing gives an empty one.
TEST(SetupPanelTexts, FixedDetailsOfTheMissingRuntimeStates) {
  EXPECT_EQ(setup_panel_texts_for(setup_panel_state::installer_available, true, "ignored").detail,
            "Installing takes a few minutes and downloads about 150 MB from Microsoft. No administrator password is "
            "needed.");
  EXPECT_EQ(setup_panel_texts_for(setup_panel_state::no_installer, true, "ignored").detail,
            "The WebView2 installer isn't included with this copy of Zentlow. Install it from Microsoft, then open "
            "the Assistant again.");
  EXPECT_EQ(setup_panel_texts_for(setup_panel_state::installing, true, "ignored").detail, "");
}

// The first sentence of the no_installer body stays the same and the rest follows the sign-in
// flag. A sign-in link appears there when signed out and not when signed in, while page_shown has
// none even when signed out.
TEST(SetupPanelTexts, TrackingNotesAndSignInLinkFollowTheSignIn) {
  const setup_panel_texts signed_in = setup_panel_texts_for(setup_panel_state::no_installer, true, "");
  EXPECT_EQ(signed_in.body,
            "The Assistant window runs on Microsoft Edge WebView2, a free Windows component that isn't on this PC "
            "yet. Zentlow is still tracking your time as usual; only the Assistant window is waiting on it.");
  EXPECT_EQ(signed_in.sign_in_link, "");

  const setup_panel_texts signed_out = setup_panel_texts_for(setup_panel_state::no_installer, false, "");
  EXPECT_EQ(signed_out.body,
            "The Assistant window runs on Microsoft Edge WebView2, a free Windows component that isn't on this PC "
            "yet. Zentlow isn't tracking until you sign in; you can do that from your browser now, and the Assistant "
            "window will work once WebView2 is installed.");
  EXPECT_EQ(signed_out.sign_in_link, "Sign in to Zentlow");

  // Both start_failed bodies share this prefix, which ends in a space, and append a closing
  // sentence chosen by sign-in state.
  const std::string start_failed = "Microsoft Edge WebView2 is installed, but Zentlow couldn't start it. This is "
                                   "usually temporary: try again, or quit and reopen Zentlow. ";
  EXPECT_EQ(setup_panel_texts_for(setup_panel_state::start_failed, true, "").body,
            start_failed + "Tracking is unaffected.");
  EXPECT_EQ(setup_panel_texts_for(setup_panel_state::start_failed, false, "").body,
            start_failed + "Sign in from your browser meanwhile so tracking can start.");
  EXPECT_EQ(setup_panel_texts_for(setup_panel_state::page_shown, false, "").sign_in_link, "");
}

TEST(SetupPanelTexts, InstallerFailureDetails) {
  // installer_failure_reason prints a run installer's exit code as eight hex digits, so 1 becomes
  // 0x00000001, and prints a failure to start the installer as a decimal Windows error.
  // installer_failure_detail then appends the tracking sentence for the sign-in state.
  EXPECT_EQ(installer_failure_detail(installer_failure_reason(true, 0x80070005u), true),
            "Installer code 0x80070005. Zentlow is still tracking your time as usual.");
  EXPECT_EQ(installer_failure_detail(installer_failure_reason(true, 1u), false),
            "Installer code 0x00000001. Zentlow isn't tracking until you sign in; you can do that from your browser "
            "now.");
  EXPECT_EQ(installer_failure_reason(false, 193u), "The installer couldn't be started (Windows error 193).");
}

}  // namespace
}  // namespace zt
