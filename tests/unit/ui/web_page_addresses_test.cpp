#include "ui/web_page_addresses.h"

#include <gtest/gtest.h>

#include <string>

namespace zt {
namespace {

TEST(WebPageAddresses, EscapingKeepsOnlyLettersDigitsAndFourMarks) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a/b c", "a%2Fb%20c"},
      {"?&=%+:#", "%3F%26%3D%25%2B%3A%23"},
      {"line\nbreak\t", "line%0Abreak%09"},
      {"caf\xc3\xa9", "caf%C3%A9"},
      {std::string("nul\0byte", 8), "nul%00byte"},
  };
  for (const auto& c : cases) EXPECT_EQ(url_escape(c.text), c.escaped) << c.text;
}

TEST(WebPageAddresses, EachPageIsOnTheWebHost) {
  const std::string host = "www.zentlow.com";
  EXPECT_EQ(blocked_url_page_url(host, "https://example.com/a b"),
            "https://www.zentlow.com/focus/url/https%3A%2F%2Fexample.com%2Fa%20b");
  EXPECT_EQ(blocked_app_page_url(host, "my game/2"), "https://www.zentlow.com/focus/app/my%20game%2F2");
  EXPECT_EQ(activation_page_url(host), "https://www.zentlow.com/zev/activation");
  EXPECT_EQ(activation_page_url(""), "https:///zev/activation");
}

TEST(WebPageAddresses, TheSupportPageCarriesTheHelpTextEscaped) {
  // Unescaped, "&" and a line break would cut the help text short or break the address.
  EXPECT_EQ(support_page_url("www.zentlow.com", "Version: 3.4\nProxy: a&b=c"),
            "https://www.zentlow.com/quickhelp?support_info=Version%3A%203.4%0AProxy%3A%20a%26b%3Dc&src=client");
}

}  // namespace
}  // namespace zt
