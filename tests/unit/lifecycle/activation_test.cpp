/*
 * Checks activate_with_token, which sends the token through the activation_steps hooks. On success
 * it stores and saves the new keys, marks the app activated, pulls messages, opens the page the
 * answer names and refreshes the assistant page. On failure it shows one message and keeps the old
 * keys. TokenActivation fakes the hooks with lambdas that record each token and message pull, and
 * failure_ lets a test make the activate hook throw.
 */
#include "lifecycle/activation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ZIRudo/network_exception.h"
#include "support/log_entries.h"
#include "ui/string_table.h"
#include "unit/ui/ui_fixture.h"

namespace zt::testing {
namespace {

using ::testing::ElementsAre;

class TokenActivation : public ui_test {
 protected:
  // Old keys are set first so the failure tests can show that they survive.
  TokenActivation() {
    settings_.account_key = std::string("old-account-key");
    settings_.data_key = std::string("old-data-key");
    steps_.activate = [this](const std::string& token) {
      tokens_.push_back(token);
      if (failure_) failure_();
      // failure_ runs before the return, so a throwing failure never produces keys.
      return api::ActivationResult{"new-account-key", "new-data-key", after_activation_path_};
    };
    steps_.pull_messages = [this] { ++message_pulls_; };
  }

  activation_steps steps_;
  std::function<void()> failure_;
  std::string after_activation_path_;
  std::vector<std::string> tokens_;
  int message_pulls_ = 0;
};

// The returned path "/welcome?first=1" is opened on the web host. The keys are logged only by a
// short prefix, and a successful page refresh leaves no reload event.
TEST_F(TokenActivation, StoresTheKeysOpensThePageNamedAndReplacesTheAssistantPage) {
  after_activation_path_ = "/welcome?first=1";
  activate_with_token(ui_, "T0KEN", steps_);

  EXPECT_THAT(tokens_, ElementsAre("T0KEN"));
  EXPECT_EQ(settings_.account_key.get(), "new-account-key");
  EXPECT_EQ(settings_.data_key.get(), "new-data-key");
  EXPECT_TRUE(settings_.activated);
  EXPECT_EQ(settings_.status.get().text, status_text("status_message_activation_success"));
  // A second config read from the same file shows the key was written to disk, not only kept in
  // memory.
  config reread(settings_.settings_path(), "");
  ASSERT_TRUE(reread.load_from_disk(settings_.settings_path()));
  EXPECT_EQ(reread.data_key.get(), "new-data-key");
  EXPECT_THAT(ui_.view().opened, ElementsAre("https://www.zentlow.com/welcome?first=1"));
  EXPECT_EQ(message_pulls_, 1);
  EXPECT_EQ(ui_.view().host_key_registrations, 1);
  EXPECT_EQ(calls_.page_resets, 1);
  EXPECT_EQ(calls_.page_refreshes, 1);
  // The stored keys show in the log by their first characters only.
  EXPECT_TRUE(debug_log_has("192:[ui:on_activate] account_key = new-\u2026"));
  EXPECT_TRUE(debug_log_has("192:[ui:on_activate] data_key = new-\u2026"));
  EXPECT_FALSE(debug_log_mentions("new-account-key"));
  EXPECT_FALSE(debug_log_mentions("new-data-key"));
  EXPECT_TRUE(debug_log_has("192:[ui::on_activate] successfully cached ztx webview: true"));
  // The refreshed cache asks for the reload itself.
  EXPECT_EQ(ui_.pop_event().type, UI_EVENT_NONE);
  EXPECT_TRUE(ui_.view().messages.empty());
}

// A failed page refresh queues a reload of the built-in page, and an empty path opens no page.
TEST_F(TokenActivation, AFailedPageRefreshReloadsTheBuiltInPageAndOpensNothingWithoutAPath) {
  page_refresh_succeeds_ = false;
  activate_with_token(ui_, "T0KEN", steps_);
  EXPECT_EQ(settings_.data_key.get(), "new-data-key");
  EXPECT_TRUE(ui_.view().opened.empty());
  EXPECT_TRUE(debug_log_has("192:[ui::on_activate] successfully cached ztx webview: false"));
  EXPECT_EQ(ui_.pop_event().type, UI_EVENT_RELOAD_ASSISTANT);
}

struct failure_case {
  const char* name;
  std::function<void()> raise;
  const char* message;
  const char* logged;  // empty: nothing beyond the exception's own line
};

void PrintTo(const failure_case& c, std::ostream* out) { *out << c.name; }

class TokenActivationFailure : public TokenActivation, public ::testing::WithParamInterface<failure_case> {};

// Each failure kind shows exactly one message, keeps both old keys and the unactivated flag, and
// makes no message pull or page refresh.
TEST_P(TokenActivationFailure, ShowsItsMessageAndKeepsTheKeys) {
  const failure_case& c = GetParam();
  failure_ = c.raise;
  activate_with_token(ui_, "T0KEN", steps_);

  EXPECT_THAT(ui_.view().messages, ElementsAre(c.message));
  EXPECT_EQ(settings_.account_key.get(), "old-account-key");
  EXPECT_EQ(settings_.data_key.get(), "old-data-key");
  EXPECT_FALSE(settings_.activated);
  EXPECT_EQ(message_pulls_, 0);
  EXPECT_EQ(calls_.page_refreshes, 0);
  if (*c.logged != '\0') {
    EXPECT_TRUE(debug_log_has(c.logged));
  }
}

// A transport error shows its own text after a prefix. An unexpected HTTP status shows its code
// and reason in the message. A rejected token shows a generic message, with its text only in the
// log. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TokenActivationFailure,
    ::testing::Values(
        failure_case{"transport", [] { throw ZIRudo::Network::CurlError("Couldn't connect to server"); },
                     "Zentlow Message: Couldn't connect to server", ""},
        failure_case{"http_status", [] { throw ZIRudo::Network::UnexpectedHTTPCode(502, "Bad Gateway"); },
                     "Authentication Problem: There was an unexpected http error (status code: 502: Bad Gateway) "
                     "activating the assistant with Zentlow's servers. If this persists, you may need to quit and "
                     "restart. If that doesn't help, please contact support.",
                     "386:[ui::activate_with_token] UnexpectedHTTPCode502"},
        failure_case{"rejected_token", [] { throw ZIRudo::Network::InvalidKey("invalid token"); },
                     "Authentication Problem: There was an unexpected error activating the assistant with "
                     "Zentlow's servers. If this persists, you may need to quit and restart. If that doesn't help, "
                     "please contact support.",
                     "386:[ui::activate_with_token] Caught ZIRudo::Network::Exception: invalid token"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt::testing
