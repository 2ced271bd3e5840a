// Which web addresses a running session blocks, and where it sends the browser instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_entries.h"
#include "unit/focus/focus_fixture.h"

namespace zt::testing {
namespace {

// One address, and whether the running session should block it.
struct url_case {
  const char* address;
  bool blocked;
};

class FocusUrls : public focus_test {
 protected:
  // The redirect starts empty and must be filled exactly when the address is blocked.
  void expect_blocking(const std::vector<url_case>& cases) {
    for (const url_case& c : cases) {
      SCOPED_TRACE(c.address);
      std::string redirect;
      EXPECT_EQ(focus_.shouldBlockURL(c.address, redirect), c.blocked);
      EXPECT_EQ(redirect.empty(), !c.blocked);
    }
  }
};

// refreshBlockList installs lists without starting a session. Outside a session nothing is
// blocked, and the redirect argument is left as it was ("earlier"). Inside a session it is
// cleared, as a later test shows.
TEST_F(FocusUrls, OutsideASessionEverythingIsAllowed) {
  service_->answer = block_lists({"example.com", "game"});
  focus_.refreshBlockList();  // lists without a session
  focus_.waitForBackgroundTasks();
  ASSERT_EQ(focus_.blockList().size(), 2u);

  std::string redirect = "earlier";
  EXPECT_FALSE(focus_.shouldBlockURL("https://example.com/x", redirect));
  EXPECT_EQ(redirect, "earlier");
  EXPECT_FALSE(focus_.shouldBlockApp("game"));
}

TEST_F(FocusUrls, HostsAreComparedExactlyWithOrWithoutWww) {
  enter_service_blocking(block_lists({"example.com", "www.listed.org"}));
  expect_blocking({
      {"https://example.com/x", true},
      {"https://www.example.com/x", true},
      {"https://EXAMPLE.com", true},
      {"example.com/no-scheme", true},
      {"https://mail.example.com", false},
      {"https://notexample.com/x", false},
      {"https://other.net/example.com", false},
      {"https://listed.org/x", true},
      {"https://www.listed.org", true},
  });
}

// Entries also found in the extended list match as host plus path, without regard to case.
// "unlisted" is in both lists but names no site.
TEST_F(FocusUrls, ExtendedDomainsStandForASiteOfTheirOwn) {
  enter_service_blocking(block_lists({"docs.example.com/sheets", "unlisted", "Mixed.Example.com/Case"},
                                     {"unlisted", "docs.example.com/sheets", "Mixed.Example.com/Case"}));
  expect_blocking({
      {"https://docs.example.com/sheets/1", true},
      {"https://DOCS.example.com/Sheets/1", true},
      {"https://docs.example.com/docs/1", false},
      // The entry "unlisted" names no site, even when the address contains it.
      {"https://example.org/unlisted", false},
      // Entries are also looked for in the address as it was written.
      {"https://Mixed.Example.com/Case/1", true},
  });
}

// The service's own site and new-tab pages stay open even when the list names them.
TEST_F(FocusUrls, TheServicesOwnSiteAndNewTabPagesAreNeverBlocked) {
  enter_service_blocking(block_lists({"www.zentlow.com", "newtab", "about:newtab"}));
  expect_blocking({
      {"https://www.zentlow.com/dashboard", false},
      {"https://WWW.Zentlow.COM/dashboard", false},
      {"chrome://newtab/", false},
      {"about:newtab", false},
  });
}

// With an empty web host setting, only listed hosts are blocked; other addresses stay open.
TEST_F(FocusUrls, AnUnsetWebHostDoesNotAllowEveryAddress) {
  settings_.url = "";
  enter_service_blocking(block_lists({"example.com"}));
  expect_blocking({{"https://example.com/x", true}, {"https://other.net", false}});
}

// The redirect is the web host's focus/url path followed by the whole address percent-escaped as
// written: ":" becomes %3A, "/" %2F, space %20, "?" %3F, "=" %3D, "&" %26. The log shows the match
// searched in the lowercased address, while the active domain keeps its case.
TEST_F(FocusUrls, ABlockedAddressIsSentToTheBlockingPageWithTheAddressEscaped) {
  enter_service_blocking(block_lists({"example.com"}));
  std::string redirect = "earlier";
  EXPECT_FALSE(focus_.shouldBlockURL("https://other.net/", redirect));
  EXPECT_EQ(redirect, "");

  ASSERT_TRUE(focus_.shouldBlockURL("https://Example.com/a b?q=1&r=/x", redirect));
  EXPECT_EQ(redirect, "https://www.zentlow.com/focus/url/https%3A%2F%2FExample.com%2Fa%20b%3Fq%3D1%26r%3D%2Fx");
  EXPECT_TRUE(debug_log_has("512:[FocusManager::shouldBlockURL] block list size = 1"));
  EXPECT_TRUE(debug_log_has("512:[FocusManager::shouldBlockURL] searching for www.zentlow.com in lower_url: "
                            "https://example.com/a b?q=1&r=/x"));
  EXPECT_TRUE(debug_log_has("512:[FocusManager::shouldBlockURL] found match = example.com"));
  EXPECT_TRUE(debug_log_has("512:[FocusManager::shouldBlockURL] active_domain is: https://Example.com"));
  EXPECT_TRUE(debug_log_has("512:[FocusManager::shouldBlockURL] redirect_url: " + redirect));
}

}  // namespace
}  // namespace zt::testing
