/*
 * Checks status_text, which looks a key up in the UI string table and returns its text, and
 * format_status, which fills placeholders in the looked-up text. A key missing from the table
 * comes back as it is, so format_status also works on literal templates. The tests fix exact texts
 * and check that every key the client uses resolves. They also fix the placeholder rules and check
 * that first lookups from several threads at once all get their texts.
 */
#include "ui/string_table.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zt {
namespace {

// A key and the whole text it must return.
struct text_case {
  std::string key;
  std::string text;
};

// Each key here is a near miss or a displayed text used as a key. None is found, so each comes
// back unchanged, and the empty key comes back empty.
TEST(StringTable, KeysNotInTheTableComeBackUnchanged) {
  // Lookup is exact and case-sensitive; the extension prompt's key keeps its historic spelling.
  for (const std::string key : {"", "no_such_key", "STATUS_ERROR_INVALID_RESPONSE",
                                "status_error_invalid_response ", "download_extension_prompt",
                                "Waiting for you to Activate"}) {
    EXPECT_EQ(status_text(key), key) << "key: '" << key << "'";
  }
}

// Texts are compared whole, so double spaces after full stops and the ampersand must stay exactly
// as written.
TEST(StringTable, TextsWithAddressesDoubleBlanksAndOddKeysAreExact) {
  const std::vector<text_case> cases = {
      {"status_message_fatal_error",
       "Fatal error encountered! Zentlow may need to be restarted or re-installed. If this problem "
       "persists, go to https://www.zentlow.com/help"},
      {"status_error_proxy_settings",
       "Proxy Error! Check proxy settings (https://www.zentlow.com/proxy for help)"},
      {"status_error_unable_to_resolve", "Unable to resolve zentlow.com. Potential DNS issue."},
      {"status_message_activation_incomplete",
       "This computer has not yet been activated.  Enter your activation information and click "
       "Activate."},
      {"download_extension_promt",
       "A Zentlow browser extension is needed to collect website information from your browser.  "
       "Click OK to download now."},
      {"status_message_awaiting_activation", "Waiting for you to Activate"},
      {"alert_message_update_needs_admin",
       "A Zentlow update is available, but this copy was installed for all users and needs an "
       "administrator to update it. Please ask your IT team to install the latest version."},
      {"menu_item_preferences_account_settings", "Account & billing settings..."},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(status_text(entry.key), entry.text) << "key: " << entry.key;
  }
}

// A key counts as found when its text differs from the key and is not empty, so each listed key
// must map to such a string.
TEST(StringTable, EveryKeyLookedUpElsewhereHasAText) {
  for (const std::string key :
       {"status_message_activation_incomplete", "status_message_activation_success",
        "status_message_is_paused", "status_message_was_paused", "status_message_disabled_by_admin",
        "status_error_invalid_response", "alert_message_pause_ended",
        "status_message_corrupt_config",
        "status_message_fatal_error", "status_message_reactivating",
        "status_message_reactivation_success", "status_message_sent_data_at",
        "status_error_connection_timeout", "status_error_firewall_blocking",
        "status_error_internet_unavailable", "status_error_proxy_settings",
        "status_error_unable_to_resolve", "status_error_unhandled_error",
        "status_error_invalid_ztcode", "alert_message_update_needs_admin"}) {
    // Only found keys differ from their input, because a missing key is returned as it is.
    const std::string text = status_text(key);
    EXPECT_NE(text, key);
    EXPECT_FALSE(text.empty()) << "key: " << key;
  }
}

struct format_case {
  std::string key;
  std::string first;
  std::string second;
  std::string third;
  std::string expected;
};

// With %$%-%$%-%$%-%$% and arguments 1, 2 and 3, the fourth marker stays because only three are
// replaced. A marker inside an argument is not scanned again, so in a %$% b %$% c a first argument
// of %$% stays and X fills the second slot. In %$%$% the first match takes three characters and
// leaves $%. A broken marker such as %$ % is left alone, and an empty argument just removes its
// marker.
TEST(StringTable, FormatReplacesTheFirstThreePlaceholdersLeftToRight) {
  // Keys that are not in the table serve as their own templates.
  const std::vector<format_case> cases = {
      {"status_message_sent_data_at", "10:42 AM", "", "", "Successfully sent data at 10:42 AM"},
      {"menu_item_pause_info_minutes_left", "15", "", "", "Paused for 15 minutes"},
      {"status_error_invalid_ztcode", "7", "", "", "Server reporting: 7"},
      {"menu_item_quit", "unused", "", "", "Quit Zentlow"},
      {"%$%-%$%-%$%-%$%", "1", "2", "3", "1-2-3-%$%"},
      {"a %$% b %$% c", "%$%", "X", "", "a %$% b X c"},
      {"%$%%$%", "", "B", "", "B"},
      {"%$%%$%%$%", "a", "", "", "a"},
      {"%$%$%", "A", "B", "", "A$%"},
      {"%$ %%$", "A", "", "", "%$ %%$"},
      {"", "A", "B", "C", ""},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(format_status(entry.key, entry.first, entry.second, entry.third), entry.expected)
        << "key: '" << entry.key << "'";
  }
}

// Eight threads wait on the start flag so their first lookups happen together; any thread whose
// two lookups do not return the expected texts increments wrong.
TEST(StringTable, FirstLookupsFromManyThreadsAllSeeTheFullTable) {
  constexpr int thread_count = 8;
  std::atomic<bool> start{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < thread_count; ++i) {
    threads.emplace_back([&] {
      while (!start.load()) std::this_thread::yield();
      if (status_text("menu_item_quit") != "Quit Zentlow" ||
          status_text("stillhour_window_minutes") != "minutes") {
        ++wrong;
      }
    });
  }
  start = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace zt
