#include "global_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zentlow_service {
namespace {

using nlohmann::json;

constexpr std::int64_t kNow = 1700000000;

TEST(GlobalState, FocusSessionRunsForItsMinutesAndCarriesItsFlags) {
  const json state = focus_state(kNow, 25, false, true);
  EXPECT_EQ(state["state_type"], 2);
  EXPECT_EQ(state["start_time_epoch"], kNow);
  EXPECT_EQ(state["expiration"], kNow + 25 * 60);
  EXPECT_EQ(state["state"]["block_apps_sites"], false);
  EXPECT_EQ(state["state"]["is_timer"], true);
}

TEST(GlobalState, EndsWhenItsExpirationHasPassed) {
  const json running = focus_state(kNow - 600, 5, true, false);  // expired 300 s ago
  const json over = effective_state(running, kNow);
  EXPECT_TRUE(over["state_type"].is_null());
  EXPECT_EQ(over["updated_at_epoch"], kNow - 300);

  const json current = focus_state(kNow - 60, 5, true, false);
  EXPECT_EQ(effective_state(current, kNow), current);
  EXPECT_TRUE(effective_state(json(), kNow)["state_type"].is_null());
}

struct Normalised {
  const char* name;
  json given;
  json expected_type;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Normalised& c, std::ostream* out) { *out << c.name; }

class NormalisesState : public ::testing::TestWithParam<Normalised> {};

TEST_P(NormalisesState, ToATypeTheClientKnows) {
  const json state = normalise_state(GetParam().given, kNow);
  EXPECT_EQ(state["state_type"], GetParam().expected_type);
  EXPECT_TRUE(state.contains("updated_at_epoch"));
}

INSTANTIATE_TEST_SUITE_P(
    States, NormalisesState,
    ::testing::Values(Normalised{"absent", json::object(), nullptr},
                      Normalised{"zero", json{{"state_type", 0}}, nullptr},
                      Normalised{"null", json{{"state_type", nullptr}}, nullptr},
                      Normalised{"blocking", json{{"state_type", 1}}, 1},
                      Normalised{"focus", json{{"state_type", 2}, {"updated_at_epoch", 5}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlobalState, RejectsStatesTheClientCannotHandle) {
  for (const json& given : {json{{"state_type", 3}}, json{{"state_type", -1}},
                            json{{"state_type", 1.5}}, json{{"state_type", "2"}}, json::array()}) {
    EXPECT_THROW(normalise_state(given, kNow), std::invalid_argument) << given;
  }
}

}  // namespace
}  // namespace zentlow_service
