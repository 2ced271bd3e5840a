#include "windows/ddeml_client.h"

#include <windows.h>
// ddeml.h needs windows.h before it.
#include <ddeml.h>
#include <gtest/gtest.h>

#include "capture/dde_url_grabber.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "unit/windows/test_dde_server.h"

namespace zt {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using stage = dde_outcome::stage;

// Unique to this test process: other test processes may run their servers on the same desktop.
std::string browser_service() { return "ZentlowTestBrowser" + std::to_string(GetCurrentProcessId()); }

constexpr const char* browser_topic = "WWW_GetWindowInfo";
// As browsers answer: quoted fields, and the NUL that ends CF_TEXT.
const std::string reply = "\"https://example.com/a,b\",\"Example, a page\",\"\"\0"s;

TEST(DdemlClient, ReachesTheStageThatTheServerAllows) {
  const struct {
    const char* what;
    std::string service;
    const char* topic;
    const char* item;
    stage reached;
  } cases[] = {
      {"the browser answers the address", browser_service(), browser_topic, "sURL", stage::replied},
      {"no server offers the service", browser_service() + "Gone", browser_topic, "sURL", stage::connection_failed},
      {"the server does not know the topic", browser_service(), "WWW_Activate", "sURL", stage::connection_failed},
      {"the server has no data for the item", browser_service(), browser_topic, "sTitle", stage::request_failed},
  };
  const testing::test_dde_server server(browser_service(), browser_topic, reply);
  ASSERT_TRUE(server.serving());
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const dde_outcome outcome = ddeml_client().request(test.service, test.topic, test.item, 5000);
    EXPECT_EQ(outcome.reached, test.reached);
    EXPECT_EQ(outcome.data, test.reached == stage::replied ? reply : "");
    if (test.reached != stage::replied) {
      EXPECT_NE(outcome.code, 0u);
    }
  }
}

TEST(DdemlClient, AServerThatAnswersTooLateFailsTheRequest) {
  const testing::test_dde_server server(browser_service(), browser_topic, reply, 1500ms);
  ASSERT_TRUE(server.serving());

  const dde_outcome outcome = ddeml_client().request(browser_service(), browser_topic, "sURL", 200);

  EXPECT_EQ(outcome.reached, stage::request_failed);
  EXPECT_EQ(outcome.code, static_cast<unsigned long>(DMLERR_DATAACKTIMEOUT));
}

// The DDE address grabber over this client, with the server standing in for the browser.
class DdemlClientAddress : public ::testing::Test {
 protected:
  void SetUp() override { config::instance().debug_log_level = log_level::errors | log_level::url_capturing; }

  std::string read() {
    dde_url_grabber grabber(config::instance(), browser_service(), browser_service(), "dde", client_);
    return grabber.get_extended_info();
  }

  ddeml_client client_;
};

TEST_F(DdemlClientAddress, IsTheFirstFieldOfTheBrowsersAnswer) {
  const testing::test_dde_server server(browser_service(), browser_topic, reply);
  ASSERT_TRUE(server.serving());

  EXPECT_EQ(read(), "https://example.com/a,b");
}

TEST_F(DdemlClientAddress, IsNoneWhenNoBrowserServesItsName) {
  EXPECT_EQ(read(), "");
  EXPECT_TRUE(testing::debug_log_has("512:[url_dde]DDE Connection Failed"));
}

}  // namespace
}  // namespace zt
