#include "lifecycle/update_check.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ZIRudo/network_exception.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"
#include "support/test_environment.h"
#include "ui/string_table.h"

namespace zt {
namespace {

using ZIRudo::Network::API::ClientVersion;

const time_point check_time = local_time_point(2024, 3, 1, 12);

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_debug_log();
    settings.debug_log_level = log_level::errors | log_level::user_interface;
    settings.save_enabled = true;
  }

  bool check() {
    return check_for_updates(settings, [this] { ++offers; }, [this] {
      ++questions;
      if (offline) throw ZIRudo::Network::CurlError("offline");
      return released;
    });
  }

  std::string saved_last_check() const {
    return nlohmann::json::parse(testing::read_file(settings_file_path())).value("last_update_check", "");
  }

  testing::manual_clock clock{check_time};
  testing::scoped_clock installed{clock};
  config& settings = config::instance();
  ClientVersion released{3, 4, 0, 9};
  bool offline = false;
  int questions = 0;
  int offers = 0;
};

struct schedule_case {
  const char* name;
  bool check_updates;
  duration since_last_check;  // negative: the last check lies in the future
  bool asked;
};

void PrintTo(const schedule_case& c, std::ostream* out) { *out << c.name; }

class UpdateCheckSchedule : public UpdateCheck, public ::testing::WithParamInterface<schedule_case> {};

TEST_P(UpdateCheckSchedule, AsksTheServiceOnlyWhenDue) {
  const schedule_case& c = GetParam();
  settings.check_updates = c.check_updates;
  const time_point last_check = check_time - c.since_last_check;
  settings.last_update_check = last_check;

  EXPECT_EQ(check(), c.asked);

  EXPECT_EQ(questions, c.asked ? 1 : 0);
  EXPECT_EQ(settings.last_update_check, c.asked ? check_time : last_check);
  if (c.asked) {
    EXPECT_EQ(saved_last_check(), time_to_simple_string(check_time));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, UpdateCheckSchedule,
    ::testing::Values(schedule_case{"switched_off", false, seconds(30 * 86400), false},
                      schedule_case{"six_days_23_hours", true, seconds(6 * 86400 + 23 * 3600), false},
                      schedule_case{"exactly_a_week", true, seconds(7 * 86400), false},
                      schedule_case{"a_week_and_a_second", true, seconds(7 * 86400 + 1), true},
                      schedule_case{"never_checked", true, check_time - invalid_time(), true},
                      schedule_case{"last_check_in_the_future", true, -seconds(86400), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheck, OffersOnlyANewerVersionAndLogsWhatTheServiceReleased) {
  EXPECT_TRUE(check());
  EXPECT_EQ(offers, 0);
  EXPECT_TRUE(testing::debug_log_has("192:[ui:check_for_updates] latest version = 3.4.0.9"));

  clock.advance(update_check_interval + seconds(1));
  released = {3, 3, 9, 99};
  EXPECT_TRUE(check());
  EXPECT_EQ(offers, 0);

  clock.advance(update_check_interval + seconds(1));
  released = {3, 4, 0, 10};
  EXPECT_TRUE(check());
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(testing::debug_log_has("192:[ui:check_for_updates] latest version = 3.4.0.10"));
}

TEST_F(UpdateCheck, NetworkFailureBecomesTheErrorStatusAndCountsAsTheWeeksCheck) {
  offline = true;
  EXPECT_FALSE(check());
  EXPECT_EQ(offers, 0);
  EXPECT_EQ(settings.status.get().text, status_text("status_error_invalid_response"));
  EXPECT_EQ(settings.status.get().is_error, 1);
  EXPECT_TRUE(testing::debug_log_has("386:[ui::check_for_updates] Caught ZIRudo::Network::Exception"));
  EXPECT_EQ(settings.last_update_check, check_time);

  clock.advance(seconds(3600));
  EXPECT_FALSE(check());
  EXPECT_EQ(questions, 1);
}

}  // namespace
}  // namespace zt
