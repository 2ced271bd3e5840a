// The puller against the local service: message codes, alerts, web notifications, the user
// global state and the browser support list as the service hands them out.
#include "engine/puller.h"

#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "integration/client_fixture.h"
#include "ui/ui_event_queue.h"

namespace zt::testing {
namespace {

using nlohmann::json;

// Gives the puller its own event queue, so each test reads back exactly the UI events that its
// pulls produced.
class PullerService : public ClientTest {
 protected:
  std::vector<ui_event> drain() {
    std::vector<ui_event> events;
    // Pops until the queue returns UI_EVENT_NONE, which marks it empty, so the next check starts
    // with nothing queued.
    for (ui_event event = queue.pop_event(); event.type != UI_EVENT_NONE; event = queue.pop_event()) {
      events.push_back(event);
    }
    return events;
  }
  // Adds a web notification for the test account through the control API. An empty meeting_url
  // also leaves the icon empty, otherwise the icon is "meeting". The expiry lies in the future, so
  // the notification stays live.
  void notify(const std::string& subject, const std::string& meeting_url) {
    local.control.call("POST", "/control/notifications",
                       {{"account_key", account.account_key}, {"subject", subject}, {"body", "b"},
                        {"icon", meeting_url.empty() ? "" : "meeting"},
                        {"meeting_url", meeting_url}, {"expires_at", "2030-01-01T00:00:00Z"}});
  }

  ui_event_queue queue;
  puller pull{settings, queue};
};

TEST_F(PullerService, AlertsAndNewNotificationsBecomeUiEvents) {
  // The notification exists before the first pull, so it only marks the feed unread and raises no
  // meeting event.
  notify("already unread", "");
  pull.pull_messages();  // code 7: the first pull only notes what is there
  EXPECT_EQ(drain().size(), 2u) << "the global state and the feed event";
  EXPECT_TRUE(settings.unread_feed);

  local.control.call("POST", "/control/alerts",
                     {{"account_key", account.account_key}, {"message", "Stretch"}, {"url", "https://x.test/s"}});
  notify("Standup", "https://meet.test/standup");
  pull.pull_messages();
  const std::vector<ui_event> events = drain();
  // The order is fixed: global state, the alert with its text and URL, the feed update, then the
  // meeting event for the notification that has a meeting URL.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, UI_EVENT_UGS);
  EXPECT_EQ(events[1].type, UI_EVENT_ALERT);
  EXPECT_EQ(events[1].text, "Stretch");
  EXPECT_EQ(events[1].url, "https://x.test/s");
  EXPECT_EQ(events[2].type, UI_EVENT_FEED_UPDATED);
  EXPECT_EQ(events[3].type, UI_EVENT_MEETING);
  EXPECT_EQ(events[3].text, "Standup");
  EXPECT_EQ(events[3].meeting->second, "https://meet.test/standup");

  pull.pull_messages();  // every code is handed out once
  EXPECT_EQ(drain().size(), 1u);
}

TEST_F(PullerService, GlobalStateAndBrowserSupportComeFromTheService) {
  // The state is placed on the real clock, starting now and expiring 600 seconds later, so it is
  // active when pulled.
  const long long now_seconds = static_cast<long long>(std::time(nullptr));
  local.control.call("PUT", "/control/global_state",
                     {{"account_key", account.account_key},
                      {"global_state", {{"state_type", 2}, {"start_time_epoch", now_seconds},
                                        {"expiration", now_seconds + 600}, {"block_apps_sites", true}}}});
  pull.pull_and_queue_user_global_state();
  const std::vector<ui_event> events = drain();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_TRUE(events[0].ugs.has_value());
  EXPECT_EQ(events[0].ugs->state_type, 2);

  // Replaces the service's browser support list with a single browser, so the name below can only
  // have come from this call.
  local.control.call("PUT", "/control/browser_support", {{"browsers", {{{"name", "testbrowser"}}}}});
  pull.update_browser_support();
  EXPECT_EQ(settings.browser_support.get().FindMember("browsers")[0].FindMember("name").AsString(), "testbrowser");

  // With the endpoint answering 500, the next update must not leave the service's list in
  // settings.
  local.control.add_fault({{"path", "/api/client_browser_support"}, {"status", 500}});
  pull.update_browser_support();
  EXPECT_NE(settings.browser_support.get().FindMember("browsers")[0].FindMember("name").AsString(), "testbrowser");
}

}  // namespace
}  // namespace zt::testing
