/*
 * Tests conversion between time points and text in the local zone: parsing API text and
 * strftime-style patterns, the formatters with their refused ranges and fallbacks, the
 * invalid_time sentinel, hour-minute-second durations, the next local midnight, and use from
 * several threads at once. Zones are switched through TZ and tzset. Cases span zones east and west
 * of UTC, with and without daylight saving, so a result that only holds in UTC fails somewhere.
 * Expected instants are given as calendar text or as UTC seconds passed to seconds(). Refusals are
 * checked both by their return value or exception and by the line they leave in the debug log.
 */
#include "core/time_utils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "config/config.h"
#include "core/debug_log.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"

namespace zt {
namespace {

// Each test runs in its own process, so changing the zone cannot leak into another test.
void use_time_zone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
}

// The expected entry when localtime refuses a value. Its tail is strerror(EINVAL), so it follows
// the platform's wording.
std::string localtime_failure_line(const char* operation) {
  return std::string("2:[") + operation + "] localtime failed, error: " + std::strerror(EINVAL);
}

// ISO form without separators, as time_to_iso_string writes it.
constexpr const char* iso_pattern = "%Y%m%dT%H%M%S";

// Zones east and west of UTC, with daylight saving in either hemisphere, and without.
const char* const zones[] = {"UTC", "Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Sydney"};

struct text_forms {
  const char* api;
  const char* simple;
  const char* iso;
  const char* date;
  const char* time;
};

// Each row is one instant in five forms. The 12-hour time form writes midnight as 12:00 AM and
// noon as 12:xx PM.
const text_forms calendar_cases[] = {
    {"2001-01-01 00:00:00", "2001-Jan-01 00:00:00", "20010101T000000", "2001-01-01", "12:00 AM"},
    {"2020-02-14 01:23:45", "2020-Feb-14 01:23:45", "20200214T012345", "2020-02-14", "01:23 AM"},
    {"2020-01-20 14:34:56", "2020-Jan-20 14:34:56", "20200120T143456", "2020-01-20", "02:34 PM"},
    {"2020-12-31 12:05:00", "2020-Dec-31 12:05:00", "20201231T120500", "2020-12-31", "12:05 PM"},
    {"2020-07-01 12:00:00", "2020-Jul-01 12:00:00", "20200701T120000", "2020-07-01", "12:00 PM"},
};

class time_text_forms : public ::testing::TestWithParam<const char*> {};

TEST_P(time_text_forms, every_form_of_a_time_read_as_api_text_reads_back_to_the_same_time) {
  use_time_zone(GetParam());
  for (const text_forms& forms : calendar_cases) {
    SCOPED_TRACE(forms.api);
    // The instant comes from the API form in the current zone. Every other form must therefore
    // give the same local wall time whatever the zone, and parse back to the same instant.
    const time_point t = time_from_string(forms.api);
    EXPECT_EQ(time_to_api_string(t), forms.api);
    EXPECT_EQ(time_to_simple_string(t), forms.simple);
    EXPECT_EQ(time_to_iso_string(t), forms.iso);
    EXPECT_EQ(time_to_date_string(t), forms.date);
    EXPECT_EQ(time_to_time_string(t), forms.time);
    EXPECT_EQ(time_from_pattern(forms.simple, simple_time_pattern), t);
    EXPECT_EQ(time_from_pattern(forms.iso, iso_pattern), t);
  }
}

INSTANTIATE_TEST_SUITE_P(zones, time_text_forms, ::testing::ValuesIn(zones));

TEST(time_from_string, reads_local_wall_clock_time_with_daylight_saving_where_it_applies) {
  const struct {
    const char* zone;
    const char* text;
    std::int64_t utc_seconds;
  } cases[] = {
      {"UTC", "2020-07-01 12:00:00", 1593604800},
      {"Europe/Berlin", "2020-01-15 12:00:00", 1579086000},  // 11:00 UTC
      {"Europe/Berlin", "2020-07-01 12:00:00", 1593597600},  // 10:00 UTC
      {"America/New_York", "2020-07-01 12:00:00", 1593619200},
      {"Asia/Tokyo", "2020-07-01 12:00:00", 1593572400},
  };
  // The zone changes per case within this one test. Each expected value is the UTC instant that
  // the local wall time names in that zone.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    use_time_zone(c.zone);
    EXPECT_EQ(time_from_string(c.text), seconds(c.utc_seconds));
  }
}

TEST(time_from_pattern, keeps_the_fields_it_read_and_rejects_dates_before_the_epoch) {
  use_time_zone("UTC");
  // Unreadable text gives seconds(-1). Text matching only a leading part keeps the fields read and
  // zeroes the rest, so "2020-02-14 01:xx" is 01:00 that day. Times before 1970 or after
  // 3001-01-19 07:59:59 UTC also give seconds(-1).
  const struct {
    const char* text;
    const char* pattern;
    time_point expected;
  } cases[] = {
      {"", "%Y-%m-%d %H:%M:%S", seconds(-1)},
      {"garbage", "%Y-%m-%d %H:%M:%S", seconds(-1)},
      {"Invalid Time", simple_time_pattern, seconds(-1)},
      {"2020-02-14", "%Y-%m-%d %H:%M:%S", local_time_point(2020, 2, 14)},
      {"2020-02-14 01:xx", "%Y-%m-%d %H:%M:%S", local_time_point(2020, 2, 14, 1)},
      {"1969-06-01 00:00:00", "%Y-%m-%d %H:%M:%S", seconds(-1)},
      {"1970-01-01 00:00:00", "%Y-%m-%d %H:%M:%S", 0},
      {"3001-01-19 07:59:59", "%Y-%m-%d %H:%M:%S", seconds(32536799999)},
      {"3001-01-19 08:00:00", "%Y-%m-%d %H:%M:%S", seconds(-1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(time_from_pattern(c.text, c.pattern), c.expected);
  }
}

TEST(time_formatters, truncate_toward_zero_and_accept_exactly_the_supported_range) {
  use_time_zone("UTC");
  // Conversion truncates toward zero. So -1 tick still formats as the epoch second, while
  // seconds(-1) lies a whole second before it and is refused. Likewise one tick short of two
  // seconds formats as 00:00:01.
  const struct {
    time_point t;
    std::optional<std::string> api;  // empty: the local conversion is refused
  } cases[] = {
      {-1, "1970-01-01 00:00:00"},
      {seconds(-1), std::nullopt},
      {seconds(1) + ticks_per_second - 1, "1970-01-01 00:00:01"},
      {seconds(32536799999), "3001-01-19 07:59:59"},
      {seconds(32536800000), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    if (c.api) {
      EXPECT_EQ(time_to_api_string(c.t), *c.api);
    } else {
      EXPECT_THROW(time_to_api_string(c.t), std::runtime_error);
    }
  }
}

TEST(time_formatters, log_a_refused_conversion_and_fall_back) {
  use_time_zone("UTC");
  const time_point before_epoch = seconds(-5);
  const struct {
    std::string (*format)(time_point);
    const char* operation;
    const char* fallback;
  } cases[] = {
      {time_to_simple_string, "time_to_simple_string", "Invalid Time"},
      {time_to_iso_string, "time_to_iso_string", ""},
      {time_to_time_string, "time_to_time_string", ""},
      {time_to_date_string, "time_to_date_string", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(c.format(before_epoch), c.fallback);
    EXPECT_TRUE(testing::debug_log_has(localtime_failure_line(c.operation)));
  }

  try {
    time_to_api_string(before_epoch);
    ADD_FAILURE() << "time_to_api_string accepted a time before the epoch";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "localtime failed");
  }
  EXPECT_TRUE(testing::debug_log_has(std::string("2:[time_to_api_string] localtime failed, tt: -5 error: ") +
                                     std::strerror(EINVAL)));
}

TEST(invalid_time, is_written_as_invalid_time_in_every_zone) {
  const struct {
    const char* zone;
    time_point expected;
    const char* one_second_later;
  } cases[] = {
      {"UTC", 0, "1970-Jan-01 00:00:01"},
      {"America/New_York", seconds(5 * 3600), "1970-Jan-01 00:00:01"},
      // East of UTC the local 1970-01-01 lies before the epoch: the sentinel is -1 s and
      // formatting it takes the failure branch.
      {"Asia/Tokyo", seconds(-1), "1970-Jan-01 09:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    use_time_zone(c.zone);
    EXPECT_EQ(invalid_time(), c.expected);
    EXPECT_EQ(time_to_simple_string(invalid_time()), "Invalid Time");
    EXPECT_EQ(time_to_simple_string(invalid_time() + seconds(1)), c.one_second_later);
  }
}

TEST(duration_to_string, writes_the_absolute_whole_seconds_capped_below_a_day) {
  const struct {
    duration length;
    const char* expected;
  } cases[] = {
      {0, "00:00:00"},
      {ticks_per_second - 1, "00:00:00"},
      {-(ticks_per_second - 1), "00:00:00"},
      {seconds(5025), "01:23:45"},
      {seconds(-5025), "01:23:45"},
      {seconds(52496), "14:34:56"},
      {seconds(86399), "23:59:59"},
      {seconds(86400), "23:59:59"},
      {seconds(90000), "23:59:59"},
      {INT64_MIN, "23:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(duration_to_string(c.length), c.expected);
  }
}

TEST(duration_from_string, reads_hours_minutes_and_seconds_and_traces_them) {
  // The traces checked below are logged at level 32768, which this mask lets through together with
  // errors.
  config::instance().debug_log_level = log_level::errors | log_level::user4;
  const struct {
    const char* text;
    duration expected;
    const char* log_message;
  } cases[] = {
      {"00:00:00", 0, "[duration from string] 000 0"},
      {"01:00:00", seconds(3600), "[duration from string] 100 3600"},
      {"00:00:01", seconds(1), "[duration from string] 001 1"},
      {"23:59:59", seconds(86399), "[duration from string] 235959 86399"},
      {"12:34", seconds(12 * 3600 + 34 * 60), "[duration from string] 12340 45240"},
      {"garbage", 0, "[duration from string] 000 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reset_debug_log();
    EXPECT_EQ(duration_from_string(c.text), c.expected);
    EXPECT_TRUE(testing::debug_log_has("32768:" + std::string(c.log_message)));
  }
}

TEST(midnight, is_the_start_of_the_next_local_day) {
  use_time_zone("Europe/Berlin");
  testing::manual_clock clock;
  // midnight() takes now from the installed clock, so set_system_now below chooses today.
  testing::scoped_clock installed(clock);
  const struct {
    const char* now;
    const char* expected;
  } cases[] = {
      {"2020-12-31 23:59:59", "2021-01-01 00:00:00"},
      {"2020-02-28 10:00:00", "2020-02-29 00:00:00"},
      {"2020-07-01 12:00:00", "2020-07-02 00:00:00"},
      {"2020-03-28 15:00:00", "2020-03-29 00:00:00"},  // daylight saving starts at 02:00 the next day
      {"2020-10-24 23:00:00", "2020-10-25 00:00:00"},  // daylight saving ends at 03:00 the next day
  };
  // Each case expects the next local 00:00. The rows cross a year end, a leap day and the eve of
  // both daylight saving changes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    clock.set_system_now(time_from_string(c.now));
    EXPECT_EQ(time_to_api_string(midnight()), c.expected);
  }
}

TEST(midnight, falls_back_to_one_second_before_the_epoch_when_today_cannot_be_converted) {
  use_time_zone("UTC");
  // -100 s lies before the epoch, so localtime refuses it. midnight then returns seconds(-1) and
  // logs under its own name.
  testing::manual_clock clock(seconds(-100));
  testing::scoped_clock installed(clock);
  EXPECT_EQ(midnight(), seconds(-1));
  EXPECT_TRUE(testing::debug_log_has(localtime_failure_line("midnight")));
}

TEST(time_utils, convert_correctly_from_several_threads_at_once) {
  use_time_zone("Europe/Berlin");
  // Dates with different offsets convert in parallel, including 01:30 on the day daylight saving
  // ends.
  const char* const texts[] = {"2001-01-01 00:00:00", "2020-07-01 12:00:00", "2020-02-14 01:23:45",
                               "2020-10-25 01:30:00"};
  std::vector<std::thread> threads;
  // Each thread counts in its own slot, so no locking is needed. Any non-zero count marks a round
  // trip disturbed while other threads were converting.
  std::vector<int> mismatches(std::size(texts), 0);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    // i is captured by value so each thread keeps its own index. texts and mismatches are captured
    // by reference, which is valid because every thread is joined before the check.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 500; ++round) {
        if (time_to_api_string(time_from_string(texts[i])) != texts[i]) ++mismatches[i];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(std::size(texts), 0));
}

}  // namespace
}  // namespace zt
