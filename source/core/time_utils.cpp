#include "core/time_utils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <locale>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "core/clock.h"
#include "core/debug_log.h"
#include "core/system_calendar.h"

namespace zt {
namespace {

// The range the local conversion accepts on every platform the client runs on: from the
// epoch up to 3001-01-19 07:59:59 UTC.
constexpr std::time_t latest_convertible_second = 32'536'799'999;

constexpr time_point rejected_time = -ticks_per_second;

constexpr const char* invalid_time_text = "Invalid Time";

// The C runtime's local conversions share the time-zone state, which it guards with a lock of
// its own that the thread sanitizer cannot see; taking ours as well keeps its reports useful.
std::mutex& local_conversion_mutex() {
  static std::mutex mutex;
  return mutex;
}

// The form of activity records and requests, which time_from_string reads back.
constexpr const char* api_time_pattern = "%Y-%m-%d %H:%M:%S";

// Converts to broken-down local time. On failure errno says why.
std::optional<std::tm> to_local_time(time_point t) {
  const std::time_t whole = static_cast<std::time_t>(whole_seconds(t));
  if (whole < 0 || whole > latest_convertible_second) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::tm local{};
  std::lock_guard<std::mutex> lock(local_conversion_mutex());
  if (!platform::local_calendar_time(whole, local)) return std::nullopt;
  return local;
}

// Converts broken-down local time back to a time point, refusing the same range as
// to_local_time so that both directions agree on what a valid time is.
time_point from_local_time(std::tm local) {
  std::time_t whole = 0;
  {
    std::lock_guard<std::mutex> lock(local_conversion_mutex());
    whole = std::mktime(&local);
  }
  if (whole < 0 || whole > latest_convertible_second) return rejected_time;
  return seconds(whole);
}

std::string format(const std::tm& local, const char* pattern) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&local, pattern);
  return out.str();
}

std::tm parse(const std::string& text, const char* pattern) {
  std::tm fields{};
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  // A failed read is not an error here: the fields read so far stand.
  in >> std::get_time(&fields, pattern);
  return fields;
}

// Every log line is stamped with the current local time. When that conversion fails as well,
// the nested failure stays silent: reporting it would recurse without end.
void write_localtime_failure(const std::string& message) {
  thread_local bool reporting = false;
  if (reporting) return;
  struct reporting_scope {
    reporting_scope() { reporting = true; }
    ~reporting_scope() { reporting = false; }
  } scope;
  write_debug_log(message, log_level::errors);
}

void log_localtime_failure(const char* operation) {
  write_localtime_failure(std::string("[") + operation + "] localtime failed, error: " + std::strerror(errno));
}

// The formatters whose failure gives an empty text.
std::string format_or_empty(time_point t, const char* pattern, const char* operation) {
  const std::optional<std::tm> local = to_local_time(t);
  if (!local) {
    log_localtime_failure(operation);
    return {};
  }
  return format(*local, pattern);
}

}  // namespace

time_point local_time_point(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return from_local_time(local);
}

time_point invalid_time() { return local_time_point(1970, 1, 1); }

time_point midnight() {
  const std::optional<std::tm> today = to_local_time(now());
  if (!today) {
    log_localtime_failure("midnight");
    return rejected_time;
  }
  // mktime carries the day past the month's end into the next month or year.
  return local_time_point(today->tm_year + 1900, today->tm_mon + 1, today->tm_mday + 1);
}

std::string time_to_simple_string(time_point t) {
  const std::optional<std::tm> local = to_local_time(t);
  if (!local) {
    log_localtime_failure("time_to_simple_string");
    return invalid_time_text;
  }
  if (t == invalid_time()) return invalid_time_text;
  return format(*local, simple_time_pattern);
}

std::string time_to_iso_string(time_point t) { return format_or_empty(t, "%Y%m%dT%H%M%S", "time_to_iso_string"); }

std::string time_to_time_string(time_point t) { return format_or_empty(t, "%I:%M %p", "time_to_time_string"); }

std::string time_to_api_string(time_point t) {
  const std::optional<std::tm> local = to_local_time(t);
  if (!local) {
    write_localtime_failure("[time_to_api_string] localtime failed, tt: " + std::to_string(whole_seconds(t)) +
                            " error: " + std::strerror(errno));
    throw std::runtime_error("localtime failed");
  }
  return format(*local, api_time_pattern);
}

std::string time_to_date_string(time_point t) { return format_or_empty(t, "%Y-%m-%d", "time_to_date_string"); }

std::string duration_to_string(duration d) {
  constexpr std::int64_t longest = 86'399;
  const std::int64_t total = std::min(std::abs(whole_seconds(d)), longest);
  std::tm fields{};
  fields.tm_hour = static_cast<int>(total / 3600);
  fields.tm_min = static_cast<int>(total % 3600 / 60);
  fields.tm_sec = static_cast<int>(total % 60);
  return format(fields, "%H:%M:%S");
}

time_point time_from_pattern(const std::string& text, const char* pattern, int daylight_saving_flag) {
  std::tm fields = parse(text, pattern);
  fields.tm_isdst = daylight_saving_flag;
  return from_local_time(fields);
}

time_point time_from_string(const std::string& text) { return time_from_pattern(text, api_time_pattern); }

duration duration_from_string(const std::string& text) {
  const std::tm fields = parse(text, "%H:%M:%S");
  const std::int64_t total = std::int64_t{fields.tm_hour} * 3600 + fields.tm_min * 60 + fields.tm_sec;
  write_debug_log("[duration from string] " + std::to_string(fields.tm_hour) + std::to_string(fields.tm_min) +
                      std::to_string(fields.tm_sec) + " " + std::to_string(total),
                  log_level::user4);
  return seconds(total);
}

std::optional<duration> parse_duration(const std::string& text) {
  static const std::regex form("([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})");
  std::smatch fields;
  if (!std::regex_match(text, fields, form)) return std::nullopt;
  const int hours = std::stoi(fields[1]);
  const int minutes = std::stoi(fields[2]);
  const int secs = std::stoi(fields[3]);
  if (hours > 23 || minutes > 59 || secs > 59) return std::nullopt;
  return seconds(std::int64_t{hours} * 3600 + minutes * 60 + secs);
}

}  // namespace zt
