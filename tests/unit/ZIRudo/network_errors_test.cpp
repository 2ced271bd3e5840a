#include <cstdint>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_exception.h"
#include "ZIRudo/network_response.h"
#include "ZIRudo/network_response_checks.h"
#include "config/config.h"
#include "core/debug_log.h"

namespace ZIRudo::Network {
namespace {

using API::throw_exception_if_zt_error_present;
using API::validate_response_status_code;
using API::with_parse_errors;
using ::testing::Contains;
using nlohmann::json;

const char* const invalid_response_text =
    "Invalid response while communicating with the Zentlow server.";

// The log's entries as "level:message", without the time stamp.
std::vector<std::string> log_entries() {
  std::vector<std::string> entries;
  std::istringstream lines(zt::read_debug_log());
  for (std::string line; std::getline(lines, line);) {
    const auto after_time = line.find(':');
    if (after_time != std::string::npos) entries.push_back(line.substr(after_time + 1));
  }
  return entries;
}

// The construction lines of the exception family.
std::vector<std::string> construction_entries() {
  std::vector<std::string> found;
  for (const auto& entry : log_entries()) {
    const auto level_end = entry.find(':');
    if (entry.compare(level_end + 1, 17, "ZIRudo::Network::") == 0) found.push_back(entry);
  }
  return found;
}

std::string construction_entry(const std::string& class_name, const std::string& message) {
  return "130:ZIRudo::Network::" + class_name + "(\"" + message + "\" )";
}

struct construction_case {
  std::function<void()> raise;
  const std::type_info& type;
  std::string class_name;
  std::string message;
};

TEST(NetworkException, EachConstructionLogsOneLineNamingItsClass) {
  const std::vector<construction_case> cases = {
      {[] { throw Exception("Param Error"); }, typeid(Exception), "Exception", "Param Error"},
      {[] { throw InvalidKey("Invalid key"); }, typeid(InvalidKey), "InvalidKey", "Invalid key"},
      {[] { throw TwoFactorRequired(""); }, typeid(TwoFactorRequired), "TwoFactorRequired", ""},
      {[] { throw UnexpectedHTTPCode(404, "gone"); }, typeid(UnexpectedHTTPCode),
       "UnexpectedHTTPCode", "gone"},
      {[] { throw ParseError("bad \"json\""); }, typeid(ParseError), "ParseError", "bad \"json\""},
      {[] { throw CurlError("line\tbreak"); }, typeid(CurlError), "CurlError", "line\tbreak"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.class_name);
    const auto before = construction_entries().size();
    try {
      entry.raise();
      ADD_FAILURE() << "nothing raised";
    } catch (const Exception& raised) {
      EXPECT_EQ(typeid(raised), entry.type);
      EXPECT_EQ(raised.message, entry.message);
    }
    const auto after = construction_entries();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), construction_entry(entry.class_name, entry.message));
  }
}

TEST(NetworkException, CopiesKeepMessageAndStatusWithoutLogging) {
  const UnexpectedHTTPCode original(503, "unavailable");
  const auto after_construction = construction_entries();
  const UnexpectedHTTPCode copy = original;
  EXPECT_EQ(copy.status_code, 503u);
  EXPECT_EQ(copy.message, "unavailable");
  EXPECT_EQ(construction_entries(), after_construction);
}

struct result_code_case {
  std::string body;
  const std::type_info* type;  // nullptr: nothing is raised
  std::string class_name;
  std::string message;
};

// Runs the check the way a service operation does, JSON failures included.
void check_body(const std::string& body) {
  with_parse_errors("[API::test]", 130,
                    [&] { throw_exception_if_zt_error_present(json::parse(body)); });
}

TEST(NetworkResultCodes, BodiesRaiseTheClassAndMessageOfTheirResultCode) {
  const std::string no_message = "No error message provided in ZT response.";
  const std::vector<result_code_case> cases = {
      {R"({"c":[0,"ok"]})", nullptr, "", ""},
      {R"({"c":[0,"ok"],"error":"ignored on success"})", nullptr, "", ""},
      {R"({"c":[4]})", nullptr, "", ""},
      {R"({"c":["4","x"]})", nullptr, "", ""},
      {R"({"c":[-1,"x"]})", nullptr, "", ""},
      {R"({"c":[4.0,"x"],"error":"e"})", nullptr, "", ""},
      {R"({"c":{"0":4,"1":"x"},"error":"e"})", nullptr, "", ""},
      {R"({"error":"no result code"})", nullptr, "", ""},
      {R"([[4,"x"]])", nullptr, "", ""},
      {R"("text")", nullptr, "", ""},
      {R"({"c":[1,"x"],"error":"e1"})", &typeid(Exception), "Exception", "e1"},
      {R"({"c":[2,"x"],"message":"m"})", &typeid(Exception), "Exception", "m"},
      {R"({"c":[3,"x"]})", &typeid(Exception), "Exception", no_message},
      {R"({"c":[4,"x"],"error":"Invalid key","message":"other"})", &typeid(InvalidKey),
       "InvalidKey", "Invalid key"},
      {R"({"c":[4,7],"message":"key gone"})", &typeid(InvalidKey), "InvalidKey", "key gone"},
      {R"({"c":[5,"x"],"message":"code needed"})", &typeid(TwoFactorRequired),
       "TwoFactorRequired", "code needed"},
      {R"({"c":[6,"x"],"error":"boom"})", &typeid(Exception), "Exception",
       "Server reporting: 6 : boom"},
      {R"({"c":[7,"x"]})", &typeid(Exception), "Exception", "Server reporting: 7 : " + no_message},
      {R"({"c":[18446744073709551615,"x"]})", &typeid(Exception), "Exception",
       "Server reporting: 18446744073709551615 : " + no_message},
      {R"({"c":[1,"x"],"error":42})", &typeid(ParseError), "ParseError", invalid_response_text},
      {R"({"c":[0,"ok"],"message":{"m":1}})", &typeid(ParseError), "ParseError",
       invalid_response_text},
      {R"({"c":[1,"x"],"error":null,"message":"m"})", &typeid(ParseError), "ParseError",
       invalid_response_text},
      {R"({"c":[1,"x"],)", &typeid(ParseError), "ParseError", invalid_response_text},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.body);
    const auto before = construction_entries().size();
    try {
      check_body(entry.body);
      EXPECT_EQ(entry.type, nullptr) << "nothing raised";
    } catch (const Exception& raised) {
      ASSERT_NE(entry.type, nullptr) << "raised " << raised.message;
      EXPECT_EQ(typeid(raised), *entry.type);
      EXPECT_EQ(raised.message, entry.message);
    }
    const auto after = construction_entries();
    if (entry.type == nullptr) {
      EXPECT_EQ(after.size(), before);
    } else {
      ASSERT_EQ(after.size(), before + 1);
      EXPECT_EQ(after.back(), construction_entry(entry.class_name, entry.message));
    }
  }
}

TEST(NetworkResultCodes, NonTextErrorIsAJsonErrorThatOperationsTurnIntoParseError) {
  const json body = json::parse(R"({"c":[1,"x"],"error":42})");
  std::string library_text;
  try {
    throw_exception_if_zt_error_present(body);
    FAIL() << "nothing raised";
  } catch (const json::type_error& error) {
    library_text = error.what();
  }

  EXPECT_THROW(with_parse_errors("[puller::get_messages]", 130,
                                 [&] { throw_exception_if_zt_error_present(body); }),
               ParseError);
  EXPECT_THAT(log_entries(),
              Contains("130:[puller::get_messages] Caught nlohmann::json::exception: " +
                                  library_text));
}

TEST(NetworkResultCodes, NetworkLevelLogsCodeAndDescriptionOfEveryResultObject) {
  zt::config::instance().debug_log_level = zt::log_level::errors | zt::log_level::network;
  throw_exception_if_zt_error_present(json::parse(R"({"c":[0,"ok"]})"));
  EXPECT_THROW(throw_exception_if_zt_error_present(json::parse(R"({"c":[4,7],"error":"k"})")),
               InvalidKey);
  EXPECT_THAT(log_entries(), Contains("128:[API::throw_exception_if_zt_error_present] No error "
                                      "message provided in ZT response. [0, ok]"));
  EXPECT_THAT(log_entries(), Contains("128:[API::throw_exception_if_zt_error_present] k [4, ]"));
}

TEST(NetworkResultCodes, ParseErrorRuleReturnsResultsAndLetsOtherFailuresThrough) {
  const auto second_element = [] { return json::parse("[1,2]").at(1).get<int>(); };
  EXPECT_EQ(with_parse_errors("[API::test]", 130, second_element), 2);
  EXPECT_THROW(with_parse_errors("[API::test]", 130, [] { throw InvalidKey("k"); }), InvalidKey);
  EXPECT_THROW(with_parse_errors("[API::test]", 130, [] { throw std::runtime_error("r"); }),
               std::runtime_error);
}

TEST(NetworkStatusCode, ExpectedStatusPassesSilently) {
  zt::network::response response;
  response.status_code = 201;
  response.body = R"({"c":[4,"x"]})";
  const auto before = log_entries();
  EXPECT_NO_THROW(validate_response_status_code(response, 201));
  EXPECT_EQ(log_entries(), before);
}

struct status_case {
  long actual;
  long expected;
};

TEST(NetworkStatusCode, NetworkLevelLogsTheStatusAndBodyOfAMismatch) {
  zt::config::instance().debug_log_level = zt::log_level::errors | zt::log_level::network;
  zt::network::response response;
  response.status_code = 502;
  response.body = "<html>bad gateway</html>";
  EXPECT_THROW(validate_response_status_code(response, 200), UnexpectedHTTPCode);
  EXPECT_THAT(log_entries(), Contains("128:\tHTTP_CODE: 502"));
  EXPECT_THAT(log_entries(), Contains("128:\tBODY: <html>bad gateway</html>"));
}

TEST(NetworkStatusCode, OtherStatusRaisesUnexpectedHTTPCodeCarryingIt) {
  for (const auto& entry : std::vector<status_case>{{500, 200}, {200, 201}, {0, 200}}) {
    zt::network::response response;
    response.status_code = entry.actual;
    response.body = R"({"c":[4,"x"],"error":"Invalid key"})";
    const std::string actual = std::to_string(entry.actual);
    SCOPED_TRACE(actual);
    const auto before = construction_entries().size();
    try {
      validate_response_status_code(response, entry.expected);
      ADD_FAILURE() << "nothing raised";
    } catch (const UnexpectedHTTPCode& raised) {
      EXPECT_EQ(raised.status_code, static_cast<std::uint32_t>(entry.actual));
      EXPECT_EQ(raised.message, invalid_response_text);
    }
    EXPECT_EQ(construction_entries().size(), before + 1);
    EXPECT_THAT(log_entries(),
                Contains(
                    "130:[API::validate_response_status_code] Received incorrect HTTP status code. "
                    "Got: " +
                    actual + "Expected: " + std::to_string(entry.expected)));
  }
}

}  // namespace
}  // namespace ZIRudo::Network
