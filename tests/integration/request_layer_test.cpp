// One exchange over real TLS: what travels (form or body, never both), which response header
// is kept, and which certificates are trusted.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZIRudo/network_exception.h"
#include "ZIRudo/network_request.h"
#include "ZIRudo/network_trust.h"
#include "integration/client_fixture.h"
#include "support/log_entries.h"

namespace zt::testing {
namespace {

using network::method;
using network::request;

// Needs only the ClientTest setup, which provides the account, settings and loopback probe. Each
// request here is addressed straight to the recorder.
class RequestLayer : public ClientTest {};

TEST_F(RequestLayer, FormTravelsOnlyWithAPostWithoutBody) {
  struct travel_case {
    const char* name;
    method how;
    std::string body;
    bool form_sent;
  };
  // The form is sent only by a POST with an empty body. A GET never sends one, and a POST with a
  // body sends the body instead.
  const std::vector<travel_case> cases = {
      {"GET", method::get, "", false},
      {"GET with a body", method::get, R"({"ignored":true})", false},
      {"POST", method::post, "", true},
      {"POST with a body", method::post, R"({"b":1})", false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    // The key passed here ("K1") is expected to arrive as the account_key form field.
    request exchange("/echo?q=1", local.recorder.host(), "K1");
    exchange.add_param("extra", "value");
    exchange.set_body(entry.body);
    const network::response reply = exchange.perform(entry.how);
    EXPECT_EQ(reply.status_code, 200);

    const recorded_request sent = local.recorder.take_single_request();
    EXPECT_EQ(sent.method, entry.how == method::get ? "GET" : "POST");
    EXPECT_EQ(sent.target, "/echo?q=1");
    if (entry.form_sent) {
      EXPECT_EQ(sent.form.at("account_key"), "K1");
      EXPECT_EQ(sent.form.at("extra"), "value");
      // Seven parts: account_key and extra, plus five that the request layer adds without this
      // test asking.
      EXPECT_EQ(sent.form.size(), 7u);
    } else {
      // The server does not read a GET's body, so its framing headers tell whether one came.
      const std::string sent_body = entry.how == method::post ? entry.body : "";
      EXPECT_TRUE(sent.form.empty());
      EXPECT_EQ(sent.body, sent_body);
      EXPECT_EQ(sent.header("Content-Length"), sent_body.empty() ? "" : std::to_string(sent_body.size()));
      // No chunked framing: a body, when present, always comes with a declared length.
      EXPECT_EQ(sent.header_count("Transfer-Encoding"), 0u);
    }
  }
  // The body request's parameters are still logged, though not sent.
  EXPECT_TRUE(debug_log_mentions("[network:request:get_response] http_post params: account_key=K\u2026&"));
  EXPECT_TRUE(debug_log_has("128:[network:request:get_response] _body {\"b\":1}"));
}

TEST_F(RequestLayer, FirstOfDuplicateResponseHeadersWins) {
  // The recorder sends Content-Type twice in this order, and the client must keep the first value.
  local.recorder.answer("/twice", {200, "{}",
                                   {{"Content-Type", "text/html"},
                                    {"Content-Type", "application/json"},
                                    {"X-Trace", "abc"}}});
  request exchange("/twice", local.recorder.host(), "K1");
  exchange.add_header("X-First", "1");
  exchange.add_header("X-Second", "two words");
  const network::response reply = exchange.perform(method::get);
  EXPECT_EQ(reply.headers.at("Content-Type"), "text/html");
  EXPECT_EQ(reply.headers.at("X-Trace"), "abc");
  EXPECT_EQ(reply.body, "{}");

  const recorded_request sent = local.recorder.take_single_request();
  EXPECT_EQ(sent.header("X-First"), "1");
  EXPECT_EQ(sent.header("X-Second"), "two words");
  // The client adds Accept-Encoding itself, since this test never sets it.
  EXPECT_FALSE(sent.header("Accept-Encoding").empty());
  EXPECT_TRUE(debug_log_has("128:[network::request] add_header X-Second: two words"));
}

TEST_F(RequestLayer, StatusIsReportedNotJudged) {
  local.recorder.answer("/missing", {404, "gone", {}});
  request exchange("/missing", local.recorder.host(), "K1");
  // A 404 comes back as an ordinary response with its body and is not thrown. Judging the status
  // is left to callers.
  const network::response reply = exchange.perform(method::post);
  EXPECT_EQ(reply.status_code, 404);
  EXPECT_EQ(reply.body, "gone");
}

TEST_F(RequestLayer, FilePartCarriesItsBytesUnchanged) {
  // The bytes include a zero, 0xff and CR LF, any of which text handling or zero-terminated
  // copying would alter.
  const std::vector<std::uint8_t> contents = {0x1f, 0x8b, 0x00, 0xff, '\r', '\n', 'z'};
  request upload("/collect", local.recorder.host(), "K1");
  // The file goes out under the part name "file", and the third argument appears as a "gz" part
  // with value "1".
  upload.add_file("0f8fad5b.ztg", contents, true);
  upload.perform(method::post);
  const recorded_request sent = local.recorder.take_single_request();
  EXPECT_EQ(sent.form.at("file"), std::string(contents.begin(), contents.end()));
  EXPECT_EQ(sent.file_names.at("file"), "0f8fad5b.ztg");
  EXPECT_EQ(sent.form.at("gz"), "1");
}

// Peer verification uses the system store plus ZENTLOW_CA_FILE; the corporate-network
// workaround lifts peer verification only, never the host-name check.
TEST_F(RequestLayer, CertificateTrust) {
  struct trust_case {
    const char* name;
    bool extra_ca;
    bool workaround;
    std::string host_name;
    bool succeeds;
  };
  // Keeps ":PORT" including the colon, so each case changes only the host name.
  const std::string port = local.recorder.host().substr(local.recorder.host().find(':'));
  // Copied before any case unsets the variable, so it can be restored in between and at the end.
  const std::string ca_file = std::getenv(network::extra_ca_file_variable);
  const std::vector<trust_case> cases = {
      {"service CA trusted", true, false, "127.0.0.1", true},
      {"name in the certificate", true, false, "localhost", true},
      {"system store only", false, false, "127.0.0.1", false},
      {"workaround without CA", false, true, "127.0.0.1", true},
      // The IPv4-mapped address reaches the same server under a name the certificate lacks.
      {"wrong name", true, false, "[::ffff:127.0.0.1]", false},
      {"wrong name with workaround", false, true, "[::ffff:127.0.0.1]", false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    if (entry.extra_ca) {
      setenv(network::extra_ca_file_variable, ca_file.c_str(), 1);
    } else {
      unsetenv(network::extra_ca_file_variable);
    }
    settings.corporate_network_workaround = entry.workaround;
    request exchange("/trust", entry.host_name + port, "K1");
    bool succeeded = false;
    try {
      succeeded = exchange.perform(method::get).status_code == 200;
    } catch (const ZIRudo::Network::CurlError&) {
    }
    EXPECT_EQ(succeeded, entry.succeeds);
  }
  // Restores the fixture's trust settings for later tests.
  setenv(network::extra_ca_file_variable, ca_file.c_str(), 1);
  settings.corporate_network_workaround = false;
}

}  // namespace
}  // namespace zt::testing
