/*
 * Checks offline_time_prompt, which watches idle times and, when the user comes back, offers the
 * moment the away period began. Each case observes the user once a minute while idle grows past a
 * 600 s threshold, then sees the return with 2 s idle. Only away periods above the threshold and
 * below four hours are offered, each at `start` and just once.
 */
#include "ui/offline_time_prompt.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt {
namespace {

constexpr std::int64_t threshold = 600;
// The user leaves at this moment. Each observation time is start plus the idle time, so every
// observation points back to the same start.
const time_point start = seconds(1'700'000'000);

struct away_case {
  const char* name;
  std::int64_t longest_idle;  // the idle time seen on the last observation before coming back
  bool offered;
};

void PrintTo(const away_case& c, std::ostream* out) { *out << c.name; }

class OfflineTimePrompt : public ::testing::TestWithParam<away_case> {};

// The user leaves at `start`; observed once a minute while away, then back with 2 s idle.
TEST_P(OfflineTimePrompt, OffersAwayPeriodsShorterThanFourHours) {
  const away_case& c = GetParam();
  offline_time_prompt prompt;
  std::vector<std::int64_t> idle_times;
  // The observations run from 601 s upward in 60 s steps while below longest_idle, and then
  // longest_idle itself is observed.
  for (std::int64_t idle = threshold + 1; idle < c.longest_idle; idle += 60) idle_times.push_back(idle);
  idle_times.push_back(c.longest_idle);
  for (const std::int64_t idle : idle_times) {
    EXPECT_FALSE(prompt.observe(idle, threshold, start + seconds(idle)));
  }
  // The return is observed 2 s after the last away observation, with only 2 s idle.
  const std::optional<time_point> offered = prompt.observe(2, threshold, start + seconds(c.longest_idle + 2));
  ASSERT_EQ(offered.has_value(), c.offered);
  if (c.offered) {
    EXPECT_EQ(*offered, start);
  }
  // Offered once only.
  EXPECT_FALSE(prompt.observe(1, threshold, start + seconds(c.longest_idle + 3)));
}

INSTANTIATE_TEST_SUITE_P(
    AwayPeriods, OfflineTimePrompt,
    ::testing::Values(away_case{"just_over_the_threshold", threshold + 1, true},
                      away_case{"at_the_threshold_is_not_away", threshold, false},
                      away_case{"an_hour", 3600, true}, away_case{"four_hours_less_a_second", 14399, true},
                      away_case{"four_hours", 14400, false}, away_case{"a_day", 86400, false}),
    [](const auto& info) { return std::string(info.param.name); });

// After 900 s away, an idle of exactly 600 s neither ends the away period nor offers it. The
// following 5 s idle still offers the original start.
TEST(OfflineTimePromptEdges, IdleExactlyAtTheThresholdNeitherOffersNorForgets) {
  offline_time_prompt prompt;
  EXPECT_FALSE(prompt.observe(900, threshold, start + seconds(900)));
  EXPECT_FALSE(prompt.observe(threshold, threshold, start + seconds(901)));
  EXPECT_EQ(prompt.observe(5, threshold, start + seconds(902)), start);
}

}  // namespace
}  // namespace zt
