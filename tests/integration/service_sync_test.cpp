// What the client pulls from the local service: message codes with the global state, alerts,
// web notifications, settings, the released version, the browser support list and files.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_api.h"
#include "ZIRudo/network_exception.h"
#include "core/clock.h"
#include "integration/client_fixture.h"
#include "support/test_environment.h"

namespace zt::testing {
namespace {

namespace api = ZIRudo::Network::API;
using nlohmann::json;

// An empty subclass that names the suite; the tests use ClientTest's local service and account.
class ServiceSync : public ClientTest {};

TEST_F(ServiceSync, MessagesCarryTheGlobalStateAndAreTakenOnce) {
  // Whole seconds, narrowed to int32 to match the global_state field compared below. For example,
  // now = 1700000000.7 gives 1700000000 + 600 = 1700000600.
  const auto expiration = static_cast<std::int32_t>(whole_seconds(now())) + 600;
  // Queues message codes 1 and 7 for the fixture account; the first fetch must return them in this
  // order.
  local.control.call("POST", "/control/messages", {{"account_key", account.account_key}, {"codes", {1, 7}}});
  local.control.call("PUT", "/control/global_state",
                     {{"account_key", account.account_key},
                      {"global_state",
                       {{"state_type", 1}, {"expiration", expiration}, {"state", {{"block_apps_sites", false}}}}}});

  const api::MessagesResult first = api::get_messages();
  EXPECT_EQ(first.messages, (std::vector<std::int32_t>{1, 7}));
  EXPECT_EQ(first.global_state.state_type, 1);
  EXPECT_EQ(first.global_state.expiration, expiration);
  EXPECT_FALSE(first.global_state.block_apps_sites);
  // raw_json keeps the state document as received, which is checked by parsing it back.
  EXPECT_EQ(json::parse(first.global_state.raw_json).at("state_type"), 1);

  // A second fetch sees no codes, because the first one took them; only messages is checked here.
  EXPECT_TRUE(api::get_messages().messages.empty());
}

TEST_F(ServiceSync, AlertsAndNotifications) {
  local.control.call("POST", "/control/alerts",
                     {{"account_key", account.account_key}, {"message", "Stand up"}, {"url", "https://x.example"}});
  const api::AlertsResult alerts = api::get_alerts();
  ASSERT_EQ(alerts.alerts.size(), 1u);
  EXPECT_EQ(alerts.alerts[0].message, "Stand up");
  EXPECT_EQ(alerts.alerts[0].url, "https://x.example");

  // The control call answers with the new notification's id, which is compared with the id the
  // client reads.
  const auto id = local.control
                      .call("POST", "/control/notifications",
                            {{"account_key", account.account_key},
                             {"subject", "Stand-up"},
                             {"body", "Daily"},
                             {"icon", "meeting"},
                             {"meeting_url", "https://meet.example/1"},
                             {"expires_at", "2030-01-01T10:00:00Z"}})
                      .at("id")
                      .get<std::uint64_t>();
  // Notifications are fetched with the data key, not the account key.
  const auto notifications = api::get_unread_web_notifications(account.data_key);
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0].id, id);
  EXPECT_EQ(notifications[0].subject, "Stand-up");
  EXPECT_EQ(notifications[0].body, "Daily");
  // meeting is optional; it is present because meeting_url was given when the notification was
  // created.
  ASSERT_TRUE(notifications[0].meeting.has_value());
  EXPECT_EQ(notifications[0].meeting->meeting_url, "https://meet.example/1");

  // An unknown data key ends as UnexpectedHTTPCode instead of an empty list.
  EXPECT_THROW(api::get_unread_web_notifications("no-such-key"), ZIRudo::Network::UnexpectedHTTPCode);
}

TEST_F(ServiceSync, SettingsVersionAndBrowserSupport) {
  local.control.call("PUT", "/control/config",
                     {{"account_key", account.account_key}, {"config", {{"scan_interval", "00:00:05"}}}});
  // get_config gives a document read through FindMember and AsString; the value travels as the
  // string "00:00:05".
  EXPECT_EQ(api::get_config().FindMember("scan_interval").AsString(), "00:00:05");

  // The released version is set without an account key, so it is not tied to the account.
  local.control.call("PUT", "/control/client_version", {{"major", 3}, {"minor", 5}, {"revision", 0}, {"build", 2}});
  const api::ClientVersion version = api::get_released_client_version();
  EXPECT_EQ((std::vector<int>{version.major, version.minor, version.revision, version.build}),
            (std::vector<int>{3, 5, 0, 2}));

  // The browser list is empty; only the version number is compared.
  local.control.call("PUT", "/control/browser_support", {{"version", 9}, {"browsers", json::array()}});
  EXPECT_EQ(api::get_browser_support_list().FindMember("version").AsInteger(), 9);
}

TEST_F(ServiceSync, FilesGoStraightToDisk) {
  const std::string folder = make_scratch_folder("downloads");
  // A 300000-byte body, compared byte for byte after it is written to disk.
  const std::string installer(300000, 'I');
  local.control.put_bytes("/control/installers/zentlow-setup.exe", installer);
  // The first argument is a path on the service, and the second is the local file to write.
  api::download_file("/installers/zentlow-setup.exe", folder + "/setup.exe");
  EXPECT_EQ(read_file(folder + "/setup.exe"), installer);

  api::cache_zev_assistant_html(account.data_key, folder + "/zev.html");
  // Only the presence of "<html" is checked; the page's content is not pinned.
  EXPECT_NE(read_file(folder + "/zev.html").find("<html"), std::string::npos);

  // A missing file must surface as UnexpectedHTTPCode carrying status 404.
  try {
    api::download_file("/installers/missing.exe", folder + "/missing.exe");
    FAIL() << "a missing installer was downloaded";
  } catch (const ZIRudo::Network::UnexpectedHTTPCode& error) {
    EXPECT_EQ(error.status_code, 404u);
  }
}

}  // namespace
}  // namespace zt::testing
