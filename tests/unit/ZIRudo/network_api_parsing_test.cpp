// Reading the user global state and alert texts out of the service's JSON.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ZIRudo/network_api_replies.h"
#include "ZIRudo/network_user_global_state.h"
#include "core/clock.h"

namespace ZIRudo::Network::API {
namespace {

using nlohmann::json;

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

  const auto before = static_cast<std::int32_t>(zt::whole_seconds(zt::now()));
  const UserGlobalState missing = parse_user_global_state(json::parse(
      R"({"state_type":1,"start_time_epoch":"1700000000","expiration":17.5,"updated_at_epoch":null})"));
  const auto after = static_cast<std::int32_t>(zt::whole_seconds(zt::now()));
  EXPECT_FALSE(missing.start_time_epoch.has_value());
  EXPECT_FALSE(missing.expiration.has_value());
  EXPECT_GE(missing.updated_at_epoch, before);
  EXPECT_LE(missing.updated_at_epoch, after);
}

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

}  // namespace
}  // namespace ZIRudo::Network::API
