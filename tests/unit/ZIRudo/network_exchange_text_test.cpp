// How one exchange reads its response headers, shows its form, headers and body in the log
// (secrets shortened) and reads the proxy port setting.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZIRudo/network_form_fields.h"
#include "ZIRudo/network_headers.h"
#include "ZIRudo/network_log_secrets.h"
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

TEST(FormFieldLog, ShowsParametersInClearShortensSecretsAndRedactsTheFile) {
  EXPECT_EQ(describe_form_fields({}), "");
  EXPECT_EQ(describe_form_fields({{"account_key", "K1a2b3c4d5"},
                                  {"gz", "1"},
                                  {"file", "\x1f\x8b secret contents"},
                                  {"file_uuid", "abc"}}),
            "account_key=K1a2\u2026&gz=1&file=[redacted]&file_uuid=abc");
}

TEST(ExchangeLog, ShortensEverySecretFieldAndNothingElse) {
  struct field_case {
    const char* name;
    std::string shown;
  };
  const std::string value = "s3cr3t-value";
  const std::vector<field_case> cases = {
      {"account_key", "s3cr\u2026"},   {"data_key", "s3cr\u2026"},
      {"token", "s3cr\u2026"},         {"password", "s3cr\u2026"},
      {"two_factor_auth_code", "s3cr\u2026"}, {"enterprise_team_key", "s3cr\u2026"},
      {"Account_Key", "s3cr\u2026"},   {"username", value},
      {"computer_name", value},        {"debug_log", value},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(field_for_log(c.name, value), c.shown) << c.name;
  }
}

TEST(ExchangeLog, CredentialHeadersKeepTheirScheme) {
  EXPECT_EQ(header_for_log("Authorization", "Bearer: 0123456789abcdef"), "Bearer: 0123\u2026");
  EXPECT_EQ(header_for_log("proxy-authorization", "Basic YW5uOnBhc3N3b3Jk"), "Basic YW5u\u2026");
  EXPECT_EQ(header_for_log("AUTHORIZATION", "0123456789"), "0123\u2026");
  EXPECT_EQ(header_for_log("Accept", "application/json"), "application/json");
}

TEST(ExchangeLog, JsonBodiesShortenSecretMembersAtAnyDepth) {
  struct body_case {
    const char* name;
    std::string body;
    std::string shown;
  };
  const std::vector<body_case> cases = {
      {"activation answer", R"({"account_key":"AK0123456789","data_key":"DK0123456789","result_code":[0,"ok"]})",
       R"({"account_key":"AK01)" "\u2026" R"(","data_key":"DK01)" "\u2026" R"(","result_code":[0,"ok"]})"},
      {"nested in arrays and objects", R"({"mirrors":[{"token":"t0k3n-long","url":"u"}]})",
       R"({"mirrors":[{"token":"t0k3)" "\u2026" R"(","url":"u"}]})"},
      {"a secret name with a number is kept", R"({"token":12345678})", R"({"token":12345678})"},
      {"without secrets the body keeps its form", "{ \"b\": 1,\n \"a\": 2 }", "{ \"b\": 1,\n \"a\": 2 }"},
      {"not JSON", "account_key=AK0123456789", "account_key=AK0123456789"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(body_for_log(c.body), c.shown) << c.name;
  }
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
