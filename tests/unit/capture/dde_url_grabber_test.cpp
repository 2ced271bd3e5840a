#include "capture/dde_url_grabber.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt {
namespace {

using stage = dde_outcome::stage;

struct scripted_dde : dde_client {
  dde_outcome outcome;
  std::vector<std::string> requests;  // service|topic|item|timeout

  dde_outcome request(const std::string& service, const std::string& topic, const std::string& item,
                      int timeout_ms) override {
    requests.push_back(service + "|" + topic + "|" + item + "|" + std::to_string(timeout_ms));
    return outcome;
  }
};

TEST(DdeReply, TheAddressIsTheLeadingQuotedField) {
  const struct {
    std::string reply;
    std::string address;
  } cases[] = {
      {R"("https://a.example/","Title","")", "https://a.example/"},
      {R"("https://a.example/")", "https://a.example/"},
      {R"("https://a.example/?q=1,2","Title")", "https://a.example/?q=1,2"},
      {R"("","Title")", ""},
      {"", ""},
      {"\"", ""},
      {"https://a.example/,Title", "https://a.example/"},
      {",Title", ""},
      {"https://a.example/", "https://a.example/"},
      // Only the bytes before the first NUL count.
      {std::string("\"https://a.example/\"\0,\"x\"", 25), "https://a.example/"},
      {std::string("\0\"https://a.example/\"", 21), ""},
      // At most 255 bytes are used: a longer address loses its end with its closing quote.
      {"\"https://a.example/" + std::string(300, 'x') + "\",\"Title\"",
       "https://a.example/" + std::string(254 - 18, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(dde_url_grabber::address_from_reply(c.reply), c.address);
  }
}

class DdeUrlGrabber : public ::testing::Test {
 protected:
  void SetUp() override { config::instance().debug_log_level = log_level::errors | log_level::url_capturing; }

  std::string read() {
    dde_url_grabber grabber(config::instance(), "opera", "opera", "dde", dde_);
    return grabber.get_extended_info();
  }

  scripted_dde dde_;
};

TEST_F(DdeUrlGrabber, AsksTheApplicationsServerForTheWindowsAddress) {
  dde_.outcome = {stage::replied, 0, R"("https://a.example/","Title")"};
  EXPECT_EQ(read(), "https://a.example/");
  EXPECT_EQ(dde_.requests, std::vector<std::string>{"opera|WWW_GetWindowInfo|sURL|5000"});
}

TEST_F(DdeUrlGrabber, EachFailingStageIsLoggedAndGivesNoAddress) {
  const struct {
    stage reached;
    const char* logged;
  } cases[] = {
      {stage::initialization_failed, "512:[url_dde]DDE Initialization Failed: 16399"},
      {stage::connection_failed, "512:[url_dde]DDE Connection Failed"},
      {stage::request_failed, "512:[url_dde]DDE Request Failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // Data left over in a failed outcome is never taken as a reply.
    dde_.outcome = {c.reached, 16399, R"("https://stale.example/")"};
    EXPECT_EQ(read(), "");
    EXPECT_TRUE(testing::debug_log_has(c.logged));
  }
}

}  // namespace
}  // namespace zt
