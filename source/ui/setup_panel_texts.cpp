/*
 * Maps each setup panel state to the texts of its controls; fields left empty hide their control
 * and both flags stay off unless set. While signed out every state except page_shown offers the
 * sign-in link, and sign-in also picks between two tracking notes in the bodies. The helpers at
 * the end build failure strings in a form suited to the failed states' `detail`.
 */
#include "ui/setup_panel_texts.h"

#include <cstdio>

namespace zt {

namespace {

const char* const setting_up_title = "Finish setting up the Zentlow Assistant";
const char* const manual_download = "Download and install it manually";

// The long note closes both missing-runtime bodies; its signed-out wording sends the user to the
// browser to sign in meanwhile.
std::string tracking_note(bool signed_in) {
  return signed_in ? "Zentlow is still tracking your time as usual; only the Assistant window is waiting on it."
                   : "Zentlow isn't tracking until you sign in; you can do that from your browser now, and the "
                     "Assistant window will work once WebView2 is installed.";
}

// The one-sentence form, used only in the start-failed body.
std::string short_tracking_note(bool signed_in) {
  return signed_in ? "Tracking is unaffected." : "Sign in from your browser meanwhile so tracking can start.";
}

std::string missing_runtime_body(bool signed_in) {
  return "The Assistant window runs on Microsoft Edge WebView2, a free Windows component that isn't on this PC yet. " +
         tracking_note(signed_in);
}

}  // namespace

setup_panel_texts setup_panel_texts_for(setup_panel_state state, bool signed_in, const std::string& detail,
                                        const std::string& web_engine) {
  setup_panel_texts texts;
  // Set before the switch so every state offers sign-in when signed out, except page_shown, which
  // clears it again.
  if (!signed_in) texts.sign_in_link = "Sign in to Zentlow";
  switch (state) {
    case setup_panel_state::page_shown:
      texts.sign_in_link.clear();
      break;
    case setup_panel_state::installer_available:
      texts.title = setting_up_title;
      texts.body = missing_runtime_body(signed_in);
      texts.detail =
          "Installing takes a few minutes and downloads about 150 MB from Microsoft. No administrator password is "
          "needed.";
      texts.primary_button = "Install now";
      texts.dismiss_button = "Not now";
      break;
    case setup_panel_state::no_installer:
      texts.title = setting_up_title;
      texts.body = missing_runtime_body(signed_in);
      texts.detail =
          "The WebView2 installer isn't included with this copy of Zentlow. Install it from Microsoft, then open the "
          "Assistant again.";
      texts.manual_download_link = manual_download;
      texts.dismiss_button = "Not now";
      break;
    case setup_panel_state::installing:
      texts.title = "Installing Microsoft Edge WebView2...";
      texts.body =
          "Downloading from Microsoft. You can close this window; the Assistant will open on its own when the install "
          "finishes.";
      texts.dismiss_button = "Close";
      texts.marquee = true;
      break;
    case setup_panel_state::install_failed:
      texts.title = "The WebView2 download didn't finish";
      texts.body =
          "Check your internet connection and try again. On a work computer, your IT team may need to allow this "
          "download; a blocked download is usually a company policy, not a fault on your PC.";
      // Shown as given; only this state and start_failed use `detail`.
      texts.detail = detail;
      texts.manual_download_link = manual_download;
      texts.primary_button = "Try again";
      texts.dismiss_button = "Not now";
      texts.error_icon = true;
      break;
    case setup_panel_state::starting:
      texts.title = "Starting the Zentlow Assistant...";
      texts.body = "One moment.";
      texts.dismiss_button = "Close";
      texts.marquee = true;
      break;
    case setup_panel_state::start_failed:
      texts.title = "The Assistant couldn't start";
      // `web_engine` defaults to the runtime's name in the header, so the body starts with that
      // name unless the caller passes another.
      texts.body = web_engine +
                   " is installed, but Zentlow couldn't start it. This is usually temporary: try again, or quit and "
                   "reopen Zentlow. " +
                   short_tracking_note(signed_in);
      texts.detail = detail;
      texts.primary_button = "Try again";
      texts.dismiss_button = "Not now";
      texts.error_icon = true;
      break;
  }
  return texts;
}

std::string hex_code(std::uint32_t code) {
  char text[16];
  // "%08lX" pads to eight upper-case hex digits, so 255 gives "0x000000FF"; the widest result, ten
  // characters plus the terminator, fits the 16-byte buffer.
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

std::string installer_failure_reason(bool ran, std::uint32_t code_or_error) {
  // A run ending with code 1 gives "Installer code 0x00000001."; a launch that failed with error 2
  // gives "The installer couldn't be started (Windows error 2)." with the error in decimal.
  return ran ? "Installer code " + hex_code(code_or_error) + "."
             : "The installer couldn't be started (Windows error " + std::to_string(code_or_error) + ").";
}

std::string installer_failure_detail(const std::string& reason, bool signed_in) {
  // The appended sentence begins with a space, so `reason` should end in punctuation, as both
  // forms of installer_failure_reason do.
  return reason + (signed_in ? " Zentlow is still tracking your time as usual."
                           : " Zentlow isn't tracking until you sign in; you can do that from your browser now.");
}

}  // namespace zt
