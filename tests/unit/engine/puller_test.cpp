/*
 * Exercises the puller against a scripted pull service that returns preset answers or throws a
 * network error, and records what the puller queues to a UI event sink and which follow-up
 * callbacks it calls. Each test fills in the service's answers, calls one or more pull methods,
 * then checks the queued event types, the config singleton's fields and the debug log.
 * Notification pulls use up one scripted answer per call, so the number of calls must match the
 * answers provided.
 */
#include "engine/puller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "engine/default_idle_activities.h"
#include "support/log_entries.h"
#include "support/test_environment.h"

namespace zt {
namespace {

namespace api = ZIRudo::Network::API;
using ZIRudo::Network::CurlError;

struct recorded_events : ui_event_sink {
  std::vector<ui_event> events;
  // Keeps the events in queue order so the tests can compare whole sequences.
  void queue_event(ui_event event) override { events.push_back(std::move(event)); }
  std::vector<std::int32_t> types() const {
    std::vector<std::int32_t> found;
    for (const ui_event& event : events) found.push_back(event.type);
    return found;
  }
};

// Answers with what the test put in; `offline` makes every call fail. Counts the calls.
struct scripted_service : pull_service {
  api::MessagesResult messages;
  ZIRudo::DynamicStructure config_answer;
  api::AlertsResult alerts;
  ZIRudo::DynamicStructure browser_support;
  api::UserGlobalState global_state;
  std::vector<std::vector<api::WebNotification>> notification_pulls;  // one answer per call
  bool offline = false;
  int calls = 0;

  // Every service method passes through here first, so calls counts attempts, including the ones
  // that fail while offline.
  void call() {
    ++calls;
    if (offline) throw CurlError("offline");
  }
  // The comma operator runs call() first; if it throws, no answer is returned.
  api::MessagesResult get_messages() override { return call(), messages; }
  ZIRudo::DynamicStructure get_config() override { return call(), config_answer; }
  api::AlertsResult get_alerts() override { return call(), alerts; }
  ZIRudo::DynamicStructure get_browser_support_list() override { return call(), browser_support; }
  api::UserGlobalState get_user_global_state(const std::string&) override { return call(), global_state; }
  // Takes the next scripted answer off the front, so a test must provide one answer for each call.
  std::vector<api::WebNotification> get_unread_web_notifications(const std::string&) override {
    call();
    std::vector<api::WebNotification> answer = notification_pulls.front();
    notification_pulls.erase(notification_pulls.begin());
    return answer;
  }
};

// The subject "subject " plus the id is the text the tests expect; with meeting set, it also adds
// an expiry time and a join address built from the id.
api::WebNotification notification(std::uint64_t id, bool meeting = false) {
  api::WebNotification n;
  n.id = id;
  n.subject = "subject " + std::to_string(id);
  if (meeting) n.meeting = api::MeetingInfo{"2024-01-31T15:00:00Z", "https://meet.test/" + std::to_string(id)};
  return n;
}

class Puller : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set because the pulls that take the data key ask nothing without it (see
    // WithoutDataKeyAsksNothing).
    settings.data_key.set("data-1");
    settings.debug_log_level = log_level::errors | log_level::network;
  }

  config& settings = config::instance();
  recorded_events ui;
  scripted_service service;
  std::vector<bool> updates;
  int block_list_refreshes = 0;
  // The first follow-up records each update request with its beta flag, and the second counts
  // block list refreshes.
  puller pull{settings, ui, service,
              puller_followups{[this](bool beta) { updates.push_back(beta); }, [this] { ++block_list_refreshes; }}};
};

TEST_F(Puller, ActsOnEachMessageCodeInOrder) {
  service.global_state.state_type = 2;
  service.messages.global_state = service.global_state;
  // Nine codes, including 0 and -1; the assertions below check the events and callbacks they
  // produce, in this order.
  service.messages.messages = {1, 0, 8, -1, 6, 3, 4, 5, 7};
  service.alerts.alerts = {{"Drink water", ""}, {"Read this", "https://news.test/a"}};
  service.notification_pulls = {{notification(4)}};

  pull.pull_messages();

  // The global state from the messages result is queued first, then the two alerts in list order,
  // then the feed update.
  EXPECT_EQ(ui.types(), (std::vector<std::int32_t>{UI_EVENT_UGS, UI_EVENT_ALERT, UI_EVENT_ALERT,
                                                    UI_EVENT_FEED_UPDATED}));
  EXPECT_EQ(ui.events[0].ugs->state_type, 2);
  EXPECT_EQ(ui.events[1].text, "Drink water");
  EXPECT_EQ(ui.events[2].url, "https://news.test/a");
  // Two update requests: a non-beta one, then a beta one.
  EXPECT_EQ(updates, (std::vector<bool>{false, true}));
  EXPECT_EQ(block_list_refreshes, 1);
  EXPECT_TRUE(settings.unread_feed);
  EXPECT_TRUE(testing::debug_log_has("128:[puller::pull_messages] got 9 messages"));
  EXPECT_TRUE(testing::debug_log_has("128:[puller::pull_messages] message: 3 => -1"));
  EXPECT_TRUE(testing::debug_log_has("128:[puller:update_client_beta]"));
  EXPECT_TRUE(testing::debug_log_has("128:[puller::pull_alerts] Found standard alert: Read this url: https://news.test/a"));
}

TEST_F(Puller, NetworkFailuresAreAbsorbedAndQueueNothing) {
  service.offline = true;
  // Empties the stored list so that the fallback checked below is visible.
  settings.browser_support.set(ZIRudo::DynamicStructure());
  pull.pull_messages();
  pull.pull_alerts();
  pull.pull_and_queue_user_global_state();
  pull.pull_and_alert_unread_web_notifications();
  pull.pull_config();
  pull.update_browser_support();
  EXPECT_TRUE(ui.events.empty());
  // Each failure is caught inside the puller and only logged.
  EXPECT_TRUE(testing::debug_log_has("130:[puller::pull_messages] Caught ZIRudo::Network::Exception: offline"));
  // The built-in list stands in for the one that could not be fetched.
  EXPECT_EQ(settings.browser_support.get().GetType(), ZIRudo::DynamicStructure::StructureType);
  EXPECT_TRUE(settings.browser_support_changed);
}

TEST_F(Puller, WithoutDataKeyAsksNothing) {
  settings.data_key.set("");
  pull.pull_and_queue_user_global_state();
  pull.pull_and_alert_unread_web_notifications();
  EXPECT_EQ(service.calls, 0);
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(Puller, QueuesTheUserGlobalState) {
  service.global_state.state_type = 1;
  service.global_state.raw_json = R"({"state_type":1})";
  pull.pull_and_queue_user_global_state();
  ASSERT_EQ(ui.types(), std::vector<std::int32_t>{UI_EVENT_UGS});
  EXPECT_EQ(ui.events[0].ugs->raw_json, R"({"state_type":1})");
}

TEST_F(Puller, AnnouncesOnlyNotificationsNewerThanTheLastSeen) {
  struct pull_case {
    const char* name;
    std::vector<std::vector<api::WebNotification>> pulls;
    std::vector<std::int32_t> types;
    std::vector<std::string> texts;
  };
  // In each case the first pull only sets the last seen id. Later pulls announce a notification
  // only if its id is above the highest seen so far, checked in list order. In "out of order", 12
  // raises the mark before 11 is checked, so 11 is skipped and 13 is announced next.
  const pull_case cases[] = {
      {"first pull is dismissed", {{notification(5), notification(9)}, {notification(9), notification(10, true)}},
       {UI_EVENT_MEETING}, {"subject 10"}},
      {"an empty first pull", {{}, {notification(2)}}, {UI_EVENT_ALERT}, {"subject 2"}},
      {"out of order", {{notification(3)}, {notification(12), notification(11)}, {notification(13)}},
       {UI_EVENT_ALERT, UI_EVENT_ALERT}, {"subject 12", "subject 13"}},
  };
  settings.debug_log_level = log_level::errors | log_level::user3;
  for (const pull_case& c : cases) {
    SCOPED_TRACE(c.name);
    recorded_events events;
    scripted_service answers;
    answers.notification_pulls = c.pulls;
    // A fresh puller for each case, built without follow-ups, so each case starts with no
    // notification seen.
    puller fresh(settings, events, answers);
    for (std::size_t i = 0; i < c.pulls.size(); ++i) fresh.pull_and_alert_unread_web_notifications();
    EXPECT_EQ(events.types(), c.types);
    std::vector<std::string> texts;
    for (const ui_event& event : events.events) texts.push_back(event.text);
    EXPECT_EQ(texts, c.texts);
  }
  EXPECT_TRUE(testing::debug_log_has("16384:Join Meeting: Old Notification, dismissing"));
}

TEST_F(Puller, AMeetingCarriesItsExpiryAndAddress) {
  settings.debug_log_level = log_level::errors | log_level::user3;
  // The empty first pull is dismissed, so notification 2 comes from the second call.
  service.notification_pulls = {{}, {notification(2, true)}};
  pull.pull_and_alert_unread_web_notifications();
  pull.pull_and_alert_unread_web_notifications();
  ASSERT_EQ(ui.types(), std::vector<std::int32_t>{UI_EVENT_MEETING});
  // first holds the expiry time and second the join address.
  EXPECT_EQ(ui.events[0].meeting->first, "2024-01-31T15:00:00Z");
  EXPECT_EQ(ui.events[0].meeting->second, "https://meet.test/2");
  EXPECT_TRUE(testing::debug_log_has("16384:Join Meeting: Dissmissing first pull"));
  EXPECT_TRUE(testing::debug_log_has("16384:Join Meeting: Notification is meeting, queuing as meeting"));
}

TEST_F(Puller, PullConfigLoadsTheServiceSettings) {
  service.config_answer = ZIRudo::DynamicStructure::FromJson({{"backup_log", true}});
  settings.backup_log = false;
  pull.pull_config();
  EXPECT_TRUE(settings.backup_log);
}

TEST_F(Puller, BrowserSupportComesFromTheLocalFileThenTheService) {
  service.browser_support = ZIRudo::DynamicStructure::FromJson({{"source", "service"}});
  struct file_case {
    const char* contents;
    const char* source;  // member "source" of the installed list
    int calls;
  };
  // A file whose list has a member "1" is used, and that member's value is installed without
  // asking the service. An empty file, an unparsable one, or one without "1" leads to one service
  // call. In every case the changed flag is set.
  const file_case cases[] = {{R"({"1": {"source": "file"}, "2": {}})", "file", 0},
                             {"", "service", 1},
                             {"{not json", "service", 1},
                             {R"({"2": {"source": "other system"}})", "service", 1}};
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.contents);
    testing::write_file(browser_support_file_path(), c.contents);
    service.calls = 0;
    // Cleared before each case, so each case must set it again.
    settings.browser_support_changed = false;
    pull.update_browser_support();
    EXPECT_EQ(service.calls, c.calls);
    EXPECT_EQ(settings.browser_support.get().FindMember("source").AsString(), c.source);
    EXPECT_TRUE(settings.browser_support_changed);
  }
}

TEST_F(Puller, IdleActivitiesDefaultOnlyWhenTheServiceGaveNone) {
  // An empty list is replaced by the twelve built-in entries.
  settings.idle_activities.set({});
  pull.update_idle_activity_list();
  const std::vector<std::string> installed = settings.idle_activities.get();
  ASSERT_EQ(installed.size(), 12u);
  EXPECT_EQ(installed.front(), "youtube.com");
  EXPECT_EQ(installed.back(), "iracingsim64.exe");

  // A list that is already set is kept as it is.
  settings.idle_activities.set({"zoom"});
  pull.update_idle_activity_list();
  EXPECT_EQ(settings.idle_activities.get(), std::vector<std::string>{"zoom"});
}

}  // namespace
}  // namespace zt
