// Reading the user global state, alert texts and numbers out of the service's JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_replies.h"
#include "ZIRudo/network_exception.h"
#include "ZIRudo/network_json_members.h"
#include "ZIRudo/network_user_global_state.h"
#include "core/clock.h"

namespace ZIRudo::Network::API {
namespace {

using nlohmann::json;

// Taken together, the cases show that a non-object, a missing, null or non-integer state_type, or
// any number other than 1 or 2 yields type 0 with the fixed empty_raw text. A known type keeps the
// input as compact JSON in raw_json and sets block_apps_sites to true unless state holds a boolean
// for it.
TEST(UserGlobalState, ReadsTypedMembersAndDefaultsTheRest) {
  struct state_case {
    const char* name;
    json value;
    std::int32_t state_type;
    std::string raw_json;
    bool block_apps_sites;
    bool is_timer;
    bool originator;
  };
  // The space after the colon shows this text is fixed, not a dump of the input; the "no type"
  // case still gets it, although its originator is read.
  const std::string empty_raw = R"({"state_type": 0})";
  const std::vector<state_case> cases = {
      {"null type", json::parse(R"({"state_type":null})"), 0, empty_raw, false, false, false},
      {"no type", json::parse(R"({"originator":true})"), 0, empty_raw, false, false, true},
      {"not an object", json(7), 0, empty_raw, false, false, false},
      {"type 2 without state", json::parse(R"({"state_type":2})"), 2, R"({"state_type":2})", true,
       false, false},
      {"state turns blocking off",
       json::parse(R"({"state":{"block_apps_sites":false,"is_timer":true},"state_type":1})"), 1,
       R"({"state":{"block_apps_sites":false,"is_timer":true},"state_type":1})", false, true, false},
      {"wrongly typed members ignored",
       json::parse(R"({"originator":1,"state":{"block_apps_sites":0,"is_timer":"yes"},"state_type":1})"),
       1, R"({"originator":1,"state":{"block_apps_sites":0,"is_timer":"yes"},"state_type":1})", true,
       false, false},
      // Only 1 and 2 are known: anything else must not start blocking.
      {"unknown number", json::parse(R"({"state_type":3})"), 0, empty_raw, false, false, false},
      {"floating type", json::parse(R"({"state_type":1.0})"), 0, empty_raw, false, false, false},
      {"text type", json::parse(R"({"state_type":"1"})"), 0, empty_raw, false, false, false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    const UserGlobalState state = parse_user_global_state(entry.value);
    EXPECT_EQ(state.state_type, entry.state_type);
    EXPECT_EQ(state.raw_json, entry.raw_json);
    EXPECT_EQ(state.block_apps_sites, entry.block_apps_sites);
    EXPECT_EQ(state.is_timer, entry.is_timer);
    EXPECT_EQ(state.originator, entry.originator);
  }
}

TEST(UserGlobalState, EpochMembersOnlyWhenIntegers) {
  const UserGlobalState given = parse_user_global_state(json::parse(
      R"({"state_type":1,"start_time_epoch":1700000000,"expiration":1700001500,"updated_at_epoch":1700000100})"));
  EXPECT_EQ(given.start_time_epoch, 1700000000);
  EXPECT_EQ(given.expiration, 1700001500);
  EXPECT_EQ(given.updated_at_epoch, 1700000100);

  // These bounds are taken around the call: a non-integer updated_at_epoch is replaced by the
  // current time in whole seconds, while the other two epochs simply stay empty.
  const auto before = static_cast<std::int32_t>(zt::whole_seconds(zt::now()));
  const UserGlobalState missing = parse_user_global_state(json::parse(
      R"({"state_type":1,"start_time_epoch":"1700000000","expiration":17.5,"updated_at_epoch":null})"));
  const auto after = static_cast<std::int32_t>(zt::whole_seconds(zt::now()));
  EXPECT_FALSE(missing.start_time_epoch.has_value());
  EXPECT_FALSE(missing.expiration.has_value());
  EXPECT_GE(missing.updated_at_epoch, before);
  EXPECT_LE(missing.updated_at_epoch, after);
}

// Judging by the cases, the url is everything between the first and the last backtick when that
// span looks like a link, and the message is the text before it plus the text after it. A single
// backtick, a span without a scheme such as `here`, or no backtick at all leaves the text whole.
TEST(AlertText, LinkBetweenFirstAndLastBacktick) {
  struct alert_case {
    std::string raw;
    std::string message;
    std::string url;
  };
  const std::vector<alert_case> cases = {
      {"Plain text", "Plain text", ""},
      {"No scheme `here` at all", "No scheme `here` at all", ""},
      {"One `https://x.example backtick", "One `https://x.example backtick", ""},
      {"A`https://u.example/p`B", "AB", "https://u.example/p"},
      {"See `x` and `https://u.example` now", "See  now", "x` and `https://u.example"},
      {"`https://u.example`", "", "https://u.example"},
      {"://", "://", ""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.raw);
    const Alert alert = parse_alert(entry.raw);
    EXPECT_EQ(alert.message, entry.message);
    EXPECT_EQ(alert.url, entry.url);
  }
}

// A fraction beyond the C++ type's range had no defined conversion (UBSan stopped the reply fuzz
// target on one); it now makes the reply malformed. Everything else converts as before.
TEST(ServiceNumbers, RequiredNumbersConvertAsBeforeButAFractionBeyondTheRange) {
  // Fractions truncate toward zero when the result fits: 5.9 gives 5 and -0.5 gives 0 for both
  // types, and 2147483647.5 still fits int32.
  struct number_case {
    const char* text;
    std::optional<std::int32_t> as_int32;  // nothing: the reply is malformed
    std::optional<std::uint64_t> as_uint64;
  };
  // A floating value whose truncation leaves the range throws json::out_of_range: 2147483648.0 for
  // int32, -1.0 for uint64, and 1e20, which exceeds the uint64 maximum near 1.8e19, for both.
  const std::vector<number_case> cases = {
      {"5", 5, 5u},
      {"5.9", 5, 5u},
      {"-0.5", 0, 0u},
      {"2147483647.5", 2147483647, 2147483647u},
      {"2147483648.0", std::nullopt, 2147483648u},
      {"-2147483649.0", std::nullopt, std::nullopt},
      {"-1.0", -1, std::nullopt},
      {"1e20", std::nullopt, std::nullopt},
      {"5.5e108", std::nullopt, std::nullopt},
      // Integers keep their low bits, as the service's 32-bit codes always did.
      {"4294967299", 3, 4294967299u},
  };
  // Integers skip the range check and keep their low bits: 4294967299 is 2^32 + 3, so int32 reads
  // 3 while uint64 keeps the whole value.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    const json value = json::parse(entry.text);
    if (entry.as_int32) {
      EXPECT_EQ(required_number<std::int32_t>(value), *entry.as_int32);
    } else {
      EXPECT_THROW(required_number<std::int32_t>(value), json::out_of_range);
    }
    if (entry.as_uint64) {
      EXPECT_EQ(required_number<std::uint64_t>(value), *entry.as_uint64);
    } else {
      EXPECT_THROW(required_number<std::uint64_t>(value), json::out_of_range);
    }
  }
  // A JSON string gives a type error, not a range error, even when its text is a number.
  EXPECT_THROW(required_number<std::int32_t>(json("7")), json::type_error);
}

// Each reader turns the range error of a required number into ParseError, while the in-range
// fraction 12.7 in the first reply still truncates to 12.
TEST(ServiceNumbers, EveryReaderOfRequiredNumbersReportsAFractionBeyondTheRange) {
  EXPECT_EQ(read_messages_reply(R"({"c":[0,"ok"],"messages":[1,5.0,12.7]})").messages,
            (std::vector<std::int32_t>{1, 5, 12}));
  EXPECT_THROW(read_messages_reply(R"({"c":[0,"ok"],"messages":[5.5e108,5,12]})"), ParseError);
  EXPECT_THROW(read_client_version_reply(
                   R"({"c":[0,"ok"],"current_client_version":{"major":1e40,"minor":4,"revision":0,"build":9}})"),
               ParseError);
  EXPECT_THROW(read_web_notifications_reply(R"([{"id":-1e30,"content":{"subject":"s","body":"b"}}])"), ParseError);
}

}  // namespace
}  // namespace ZIRudo::Network::API
