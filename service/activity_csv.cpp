#include "activity_csv.h"

#include <algorithm>
#include <cctype>

namespace zentlow_service {

namespace {

constexpr std::size_t kFieldCount = 12;

std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t position = 0;
  while (true) {
    std::string field;
    if (position < line.size() && line[position] == '"') {
      ++position;
      while (true) {
        const auto quote = line.find('"', position);
        if (quote == std::string::npos) {
          throw CsvError("unterminated quoted field");
        }
        field.append(line, position, quote - position);
        position = quote + 1;
        if (position < line.size() && line[position] == '"') {
          field += '"';
          ++position;
        } else {
          break;
        }
      }
      if (position < line.size() && line[position] != ',') {
        throw CsvError("text after a quoted field");
      }
    } else {
      const auto comma = std::min(line.find(',', position), line.size());
      field = line.substr(position, comma - position);
      if (field.find('"') != std::string::npos) {
        throw CsvError("double quote in an unquoted field");
      }
      position = comma;
    }
    fields.push_back(std::move(field));
    if (position >= line.size()) {
      return fields;
    }
    ++position;  // the comma
  }
}

int digits(const std::string& text, std::size_t offset, std::size_t count) {
  int value = 0;
  for (std::size_t i = offset; i < offset + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      throw CsvError("time not in the form YYYY-MM-DD HH:MM:SS: " + text);
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// Seconds of a local wall-clock time counted as if it were UTC: only differences are used.
std::int64_t wall_clock_seconds(const std::string& text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    throw CsvError("time not in the form YYYY-MM-DD HH:MM:SS: " + text);
  }
  const int year = digits(text, 0, 4);
  const int month = digits(text, 5, 2);
  const int day = digits(text, 8, 2);
  const int hour = digits(text, 11, 2);
  const int minute = digits(text, 14, 2);
  const int second = digits(text, 17, 2);
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    throw CsvError("time out of range: " + text);
  }
  return days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

ActivityRow parse_line(const std::string& line) {
  auto fields = split_fields(line);
  if (fields.size() != kFieldCount) {
    throw CsvError(std::to_string(fields.size()) + " fields, expected " +
                   std::to_string(kFieldCount));
  }
  ActivityRow row{std::move(fields[0]),
                  std::move(fields[1]),
                  std::move(fields[3]),
                  std::move(fields[4]),
                  std::move(fields[5]),
                  std::move(fields[6]),
                  0};
  row.duration_seconds = wall_clock_seconds(row.end_time) - wall_clock_seconds(row.start_time);
  if (row.duration_seconds < 0) {
    throw CsvError("end time " + row.end_time + " before start time " + row.start_time);
  }
  return row;
}

}  // namespace

std::vector<ActivityRow> parse_activity_csv(const std::string& text, std::size_t max_rows) {
  std::vector<ActivityRow> rows;
  std::size_t position = 0;
  for (int line_number = 1; position < text.size(); ++line_number) {
    const auto end = text.find("\r\n", position);
    const auto line_end = end == std::string::npos ? text.size() : end;
    const std::string line = text.substr(position, line_end - position);
    position = end == std::string::npos ? text.size() : end + 2;
    if (line.empty()) {
      continue;
    }
    if (rows.size() == max_rows) {
      throw TooManyRows("more than " + std::to_string(max_rows) + " rows");
    }
    try {
      rows.push_back(parse_line(line));
    } catch (const CsvError& error) {
      throw CsvError("line " + std::to_string(line_number) + ": " + error.what());
    }
  }
  return rows;
}

}  // namespace zentlow_service
