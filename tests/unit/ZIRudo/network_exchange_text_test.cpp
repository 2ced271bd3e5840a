// How one exchange reads its response headers, shows its form in the log and reads the proxy
// port setting.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZIRudo/network_form_fields.h"
#include "ZIRudo/network_headers.h"
#include "ZIRudo/network_proxy.h"

namespace zt::network {
namespace {

TEST(HeaderCapture, KeepsNameValueLinesAndDropsTheRest) {
  struct header_case {
    const char* line;
    std::map<std::string, std::string> expected;
  };
  const std::vector<header_case> cases = {
      {"Content-Type: application/json\r\n", {{"Content-Type", "application/json"}}},
      {"X-Bare-Line-End: yes\n", {{"X-Bare-Line-End", "yes"}}},
      {"X-Empty: \r\n", {{"X-Empty", ""}}},
      {"Location: https://127.0.0.1:8443/a: b\r\n", {{"Location", "https://127.0.0.1:8443/a: b"}}},
      {"X-Cut: before\rafter\r\n", {{"X-Cut", "before"}}},
      {"HTTP/1.1 200 OK\r\n", {}},
      {"\r\n", {}},
      {"X-No-Blank:value\r\n", {}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.line);
    std::map<std::string, std::string> headers;
    capture_header_line(entry.line, headers);
    EXPECT_EQ(headers, entry.expected);
  }
}

TEST(HeaderCapture, FirstOccurrenceWins) {
  std::map<std::string, std::string> headers;
  capture_header_line("Content-Type: text/html\r\n", headers);
  capture_header_line("Content-Type: application/json\r\n", headers);
  EXPECT_EQ(headers.at("Content-Type"), "text/html");
  EXPECT_EQ(describe_headers(headers), "Content-Type: text/html\n");
}

TEST(FormFieldLog, ShowsParametersInClearAndRedactsTheFile) {
  EXPECT_EQ(describe_form_fields({}), "");
  EXPECT_EQ(describe_form_fields({{"account_key", "K1"},
                                  {"gz", "1"},
                                  {"file", "\x1f\x8b secret contents"},
                                  {"file_uuid", "abc"}}),
            "account_key=K1&gz=1&file=[redacted]&file_uuid=abc");
}

TEST(ProxyPort, ReadsLeadingDecimalDigits) {
  const std::vector<std::pair<std::string, long>> cases = {
      {"8080", 8080}, {"3128abc", 3128}, {"abc", 0},      {"", 0},
      {" 80", 0},     {"65535", 65535},  {"65536", 0},    {"99999999999999999999999", 0},
  };
  for (const auto& [text, port] : cases) {
    EXPECT_EQ(proxy_port_number(text), port) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace zt::network
