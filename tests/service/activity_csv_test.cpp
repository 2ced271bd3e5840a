/*
 * Checks parse_activity_csv, which turns a text of comma-separated lines into one ActivityRow per
 * non-empty line, reading at most the given number of rows. Each accepted line has 12 fields, and
 * the parser derives the duration in seconds from the start and end times. A faulty line throws
 * CsvError, whose message names the line and the fault. Passing the row bound throws TooManyRows.
 * The parameterised cases check good lines column by column and bad files by a piece of their
 * message, and two plain tests cover empty lines, empty input and the bound.
 */
#include "activity_csv.h"

#include <gtest/gtest.h>

namespace zentlow_service {
namespace {

// A bound well above the rows of every file here.
constexpr std::size_t kAnyRows = 100;

// One line of input and the row it must give; name becomes the case's name in test listings.
struct GoodLine {
  const char* name;
  std::string text;
  ActivityRow expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GoodLine& c, std::ostream* out) { *out << c.name; }

class ParsesActivityLine : public ::testing::TestWithParam<GoodLine> {};

// Every good case is a single line, so exactly one row must come back; comparing column by column
// makes a failure name the field that differs.
TEST_P(ParsesActivityLine, IntoItsColumns) {
  const auto rows = parse_activity_csv(GetParam().text, kAnyRows);
  ASSERT_EQ(rows.size(), 1u);
  const ActivityRow& row = rows[0];
  const ActivityRow& expected = GetParam().expected;
  EXPECT_EQ(row.application, expected.application);
  EXPECT_EQ(row.version, expected.version);
  EXPECT_EQ(row.title, expected.title);
  EXPECT_EQ(row.extended_info, expected.extended_info);
  EXPECT_EQ(row.start_time, expected.start_time);
  EXPECT_EQ(row.end_time, expected.end_time);
  EXPECT_EQ(row.duration_seconds, expected.duration_seconds);
}

// Durations traced: 14:25:01 to 14:26:31 is 90 s; 23:59:59 to 00:00:09 the next day is 10 s across
// the date change; 2024-02-28 to 2024-03-01 spans 29 February in a leap year, so 2 × 86400 =
// 172800 s. A bare line feed stays inside the title, and a final line with no line end is still
// read.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesActivityLine,
    ::testing::Values(
        GoodLine{"plain",
                 "chrome,120.0,,Inbox,https://mail.example.com/,2024-01-31 14:25:01,"
                 "2024-01-31 14:26:31,,,,,\r\n",
                 {"chrome", "120.0", "Inbox", "https://mail.example.com/", "2024-01-31 14:25:01",
                  "2024-01-31 14:26:31", 90}},
        GoodLine{"quoted_comma_and_quotes",
                 "code,1.2,,\"a, \"\"b\"\"\",,2024-01-31 23:59:59,2024-02-01 00:00:09,,,,,\r\n",
                 {"code", "1.2", "a, \"b\"", "", "2024-01-31 23:59:59", "2024-02-01 00:00:09", 10}},
        GoodLine{"bare_line_feed_in_title",
                 "notes,,,first\nsecond,,2024-02-28 12:00:00,2024-03-01 12:00:00,,,,,\r\n",
                 {"notes", "", "first\nsecond", "", "2024-02-28 12:00:00", "2024-03-01 12:00:00",
                  2 * 86400}},
        GoodLine{"last_line_without_line_end",
                 "vlc,3,,,,2024-01-31 10:00:00,2024-01-31 10:00:00,,,,,",
                 {"vlc", "3", "", "", "2024-01-31 10:00:00", "2024-01-31 10:00:00", 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the parser must refuse and a piece of text its error message has to contain.
struct BadLine {
  const char* name;
  std::string text;
  const char* error;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadLine& c, std::ostream* out) { *out << c.name; }

class RejectsActivityFile : public ::testing::TestWithParam<BadLine> {};

// Reaching FAIL means the file was accepted; an exception of another type than CsvError is not
// caught and fails the case too.
TEST_P(RejectsActivityFile, NamingTheLineAndTheFault) {
  try {
    parse_activity_csv(GetParam().text, kAnyRows);
    FAIL() << "accepted " << GetParam().text;
  } catch (const CsvError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().error), std::string::npos) << error.what();
  }
}

const std::string kGood = "a,1,,t,,2024-01-31 10:00:00,2024-01-31 10:00:05,,,,,\r\n";

// time_range uses 2023, which is no leap year, so 29 February is out of range. binary is four
// bytes with no comma and no line end, read as one line of a single field.
INSTANTIATE_TEST_SUITE_P(
    Files, RejectsActivityFile,
    ::testing::Values(
        BadLine{"too_few_fields", kGood + "a,1,,t,,2024-01-31 10:00:00,2024-01-31 10:00:05\r\n",
                "line 2: 7 fields, expected 12"},
        BadLine{"too_many_fields", "a,1,,t,,2024-01-31 10:00:00,2024-01-31 10:00:05,,,,,,\r\n",
                "line 1: 13 fields"},
        BadLine{"unterminated_quote", "a,1,,\"t,,2024-01-31 10:00:00,2024-01-31 10:00:05,,,,,\r\n",
                "unterminated quoted field"},
        BadLine{"text_after_quote", "a,1,,\"t\"x,,2024-01-31 10:00:00,2024-01-31 10:00:05,,,,,\r\n",
                "text after a quoted field"},
        BadLine{"stray_quote", "a,1,,t\"x,,2024-01-31 10:00:00,2024-01-31 10:00:05,,,,,\r\n",
                "double quote in an unquoted field"},
        BadLine{"time_format", "a,1,,t,,2024-01-31T10:00:00,2024-01-31 10:00:05,,,,,\r\n",
                "time not in the form"},
        BadLine{"time_range", "a,1,,t,,2023-02-29 10:00:00,2023-03-01 10:00:05,,,,,\r\n",
                "time out of range"},
        BadLine{"end_before_start",
                kGood + kGood + "a,1,,t,,2024-01-31 10:00:05,2024-01-31 10:00:00,,,,,\r\n",
                "line 3: end time"},
        BadLine{"binary", std::string("\x1f\x8b\x08\x00", 4), "1 fields"}),
    [](const auto& info) { return std::string(info.param.name); });

// The blank line between the two rows gives no row; row b runs 10:00:05 to 10:01:05, so 60 s.
// Empty input gives no rows and no error.
TEST(ActivityCsv, ReadsEveryLineOfAFileAndSkipsEmptyOnes) {
  const auto rows = parse_activity_csv(kGood + "\r\n" +
                                           "b,2,,u,,2024-01-31 10:00:05,"
                                           "2024-01-31 10:01:05,,,,,\r\n",
                                       kAnyRows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].application, "a");
  EXPECT_EQ(rows[1].application, "b");
  EXPECT_EQ(rows[1].duration_seconds, 60);
  EXPECT_TRUE(parse_activity_csv("", kAnyRows).empty());
}

// With a bound of 2, two rows around a blank line pass; a third complete row throws TooManyRows
// with exactly the message "more than 2 rows".
TEST(ActivityCsv, TakesRowsUpToTheBoundAndNoMore) {
  EXPECT_EQ(parse_activity_csv(kGood + "\r\n" + kGood, 2).size(), 2u) << "empty lines are no rows";
  try {
    parse_activity_csv(kGood + kGood + kGood, 2);
    FAIL() << "a third row was taken";
  } catch (const TooManyRows& error) {
    EXPECT_STREQ(error.what(), "more than 2 rows");
  }
  // Reading stops at the bound: what lies beyond it is not even parsed.
  EXPECT_THROW(parse_activity_csv(kGood + kGood + "half,a,line\r\n", 2), TooManyRows);
}

}  // namespace
}  // namespace zentlow_service
