#pragma once
// Time points and durations in 100-nanosecond ticks, and their fixed text forms.
// Every calendar conversion is made in local time.

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

using time_point = std::int64_t;  // ticks since 1970-01-01 00:00:00 UTC
using duration = std::int64_t;    // ticks

constexpr std::int64_t ticks_per_second = 10'000'000;

constexpr duration seconds(std::int64_t s) { return s * ticks_per_second; }
constexpr std::int64_t whole_seconds(duration d) { return d / ticks_per_second; }

// The pattern of time_to_simple_string, which the settings store also reads back.
constexpr const char* simple_time_pattern = "%Y-%b-%d %H:%M:%S";

// The sentinel for an unset time: the local conversion of 1970-01-01 00:00:00.
time_point invalid_time();

// The local time point of a calendar date (month 1-12); the C runtime decides daylight
// saving. -1 s when the local conversion rejects the date.
time_point local_time_point(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The start of tomorrow, local time, measured from the clock's current time.
time_point midnight();

std::string time_to_simple_string(time_point t);  // "%Y-%b-%d %H:%M:%S", or "Invalid Time"
std::string time_to_iso_string(time_point t);     // "%Y%m%dT%H%M%S"
std::string time_to_time_string(time_point t);    // "%I:%M %p"
std::string time_to_api_string(time_point t);     // "%Y-%m-%d %H:%M:%S"; throws std::runtime_error
std::string time_to_date_string(time_point t);    // "%Y-%m-%d"
std::string duration_to_string(duration d);       // "%H:%M:%S", capped at 23:59:59

time_point time_from_string(const std::string& text);  // "%Y-%m-%d %H:%M:%S"
duration duration_from_string(const std::string& text);  // "%H:%M:%S"

// Reads exactly three fields of one or two digits, "H:MM:SS" as duration_to_string writes them,
// with hours below 24 and minutes and seconds below 60; nothing for any other text.
// duration_from_string takes whatever prefix it can, so "1 second" reads as one hour.
std::optional<duration> parse_duration(const std::string& text);

// Reads `text` with a strftime-style `pattern` in the classic locale. Fields the text does
// not reach stay 0; the result is -1 s when the local conversion rejects the date.
// `daylight_saving_flag` is handed to the local conversion (-1 lets the C runtime decide).
time_point time_from_pattern(const std::string& text, const char* pattern, int daylight_saving_flag = -1);

}  // namespace zt
