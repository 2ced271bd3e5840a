/*
 * Checks get_domain against a table of addresses. With false it keeps the scheme and host and
 * drops the path; with true it keeps the host alone.
 */
#include "capture/web_address_rules.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(GetDomain, CutsTheAddressAfterItsHost) {
  const struct {
    std::string url;
    std::string with_scheme;
    std::string host_only;
  } cases[] = {
      {"scheme://mail.example.com/a/b", "scheme://mail.example.com", "mail.example.com"},
      {"https://example.com", "https://example.com", "example.com"},
      {"file:///C:/x", "file:///C:", "C:"},
      {"example.com/a", "example.com", "example.com"},
      {"://example.com/a", "://example.com", "://example.com"},  // a scheme must have a name
      {"https://", "https://", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(get_domain(c.url, false), c.with_scheme);
    EXPECT_EQ(get_domain(c.url, true), c.host_only);
  }
}

}  // namespace
}  // namespace zt
