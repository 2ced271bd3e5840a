#include "report.h"

#include <gtest/gtest.h>

#include "service_fixture.h"
#include "store.h"
#include "test_data.h"

namespace zentlow_service {
namespace {

TEST(Report, SiteIsTheLowerCaseHostOfTheAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://www.Example.com/path?q=1", "www.example.com"},
      {"http://user:secret@example.org:8080/x", "example.org"},
      {"example.net/some/page", "example.net"},
      {"https://[::1]:8443/", "::1"},
      {"file:///home/user/a.html", ""},
      {"", ""},
  };
  for (const auto& [address, site] : cases) {
    EXPECT_EQ(site_of(address), site) << address;
  }
}

TEST(Report, DurationsAreHoursMinutesSeconds) {
  EXPECT_EQ(format_duration(0), "0:00:00");
  EXPECT_EQ(format_duration(59), "0:00:59");
  EXPECT_EQ(format_duration(3600 + 62), "1:01:02");
  EXPECT_EQ(format_duration(100 * 3600), "100:00:00");
}

class ReportOfUploads : public testing::ServiceTest {};

TEST_F(ReportOfUploads, SumsTimePerApplicationAndSiteLongestFirst) {
  const auto alice = service().seed_account({{"email", "alice@zentlow.test"}});
  service().seed_account({{"email", "bob@zentlow.test"}});
  const std::string file =
      testing::activity_line("chrome", "Docs", "https://docs.example.com/a", "2024-01-31 09:00:00",
                             "2024-01-31 09:10:00") +
      testing::activity_line("chrome", "Docs", "https://docs.example.com/b", "2024-01-31 09:10:00",
                             "2024-01-31 09:15:00") +
      testing::activity_line("chrome", "News", "https://news.example.org/", "2024-01-31 09:15:00",
                             "2024-01-31 09:16:00") +
      testing::activity_line("code", "main.cpp", "", "2024-01-31 10:00:00", "2024-01-31 10:30:00");
  ASSERT_EQ(testing::result_code_of(service().post_form(
                "/collect", alice.account_key, {{"file_uuid", "f1"}, {"gz", "0"}},
                {{"file", file, "f1.ztc", "application/octet-stream"}})),
            0);

  // The report command opens the data folder while the service still runs.
  Store reader((folder_.path() / "zentlow.db").string());
  EXPECT_EQ(format_report(build_report(reader)),
            "account alice@zentlow.test\n"
            "  application 0:30:00 code\n"
            "  application 0:16:00 chrome\n"
            "  site 0:15:00 docs.example.com\n"
            "  site 0:01:00 news.example.org\n"
            "account bob@zentlow.test\n"
            "  no recorded activity\n");

  const auto page = service().client()->Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("docs.example.com</td><td class=\"time\">0:15:00"), std::string::npos)
      << page->body;
}

}  // namespace
}  // namespace zentlow_service
