// The pages the client opens in the user's browser.
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace zentlow_service::testing {
namespace {

// One page, the path that opens it, and the text it must contain.
struct PageCase {
  const char* name;
  const char* path;
  const char* shown;  // what the page must say, HTML-escaped
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class WebPages : public ServiceTest, public ::testing::WithParamInterface<PageCase> {};

// Every page must answer 200 as UTF-8 HTML and contain its text. It must not contain
// "<script>alert", which the markup case would yield if the path were echoed unescaped.
TEST_P(WebPages, NameWhatTheyAreAbout) {
  const auto page = service().client()->Get(GetParam().path);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find(GetParam().shown), std::string::npos) << page->body;
  EXPECT_EQ(page->body.find("<script>alert"), std::string::npos);
}

// Percent-encoded paths and queries are decoded before they are shown: %3A%2F%2F becomes "://",
// %20 a space and %0A a line break inside the pre block. The markup case must come out as escaped
// text.
INSTANTIATE_TEST_SUITE_P(
    Pages, WebPages,
    ::testing::Values(
        PageCase{"blocked_site", "/focus/url/https%3A%2F%2Fwww.example.com%2Fnews%3Fa%3D1",
                 "<strong class=\"blocked\">https://www.example.com/news?a=1</strong>"},
        PageCase{"blocked_site_with_markup", "/focus/url/%3Cscript%3Ealert(1)%3C%2Fscript%3E",
                 "&lt;script&gt;alert(1)&lt;/script&gt;"},
        PageCase{"blocked_application", "/focus/app/steam%20client",
                 "<strong class=\"blocked\">steam client</strong>"},
        PageCase{"support", "/quickhelp?support_info=Version%203.4.0.9%0AStatus%3A%20ok&src=client",
                 "<pre>Version 3.4.0.9\nStatus: ok</pre>"},
        PageCase{"sign_in", "/zev/activation", "<form method=\"post\" action=\"/zev/sign_in\">"},
        PageCase{"download", "/download", "installed and updated by your system's package manager"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentlow_service::testing
