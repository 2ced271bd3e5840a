#include "capture/activity_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt {
namespace {

// Each test runs in its own process, so changing the zone cannot leak into another test.
void use_time_zone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
}

activity_entry entry_with_title(const std::string& title) {
  activity_entry entry;
  entry.application_name = "app";
  entry.window_title = title;
  entry.start_time = time_from_string("2024-01-31 14:25:01");
  entry.end_time = time_from_string("2024-01-31 14:27:30");
  return entry;
}

// A record in which every text differs, so that a text in the wrong column shows.
activity_entry entry_with_every_text() {
  activity_entry entry = entry_with_title("T");
  entry.application_name = "A";
  entry.computer_name = "C";
  entry.extended_info = "E";
  entry.user_name = "U";
  entry.process_name = "P";
  entry.first_reserved = "R1";
  entry.version = "V";
  entry.second_reserved = "R2";
  return entry;
}

// The line of entry_with_title(title), as to_csv writes it when the title needs no quoting.
std::string line_with_title(const std::string& title) {
  return "app,,," + title + ",,2024-01-31 14:25:01,2024-01-31 14:27:30,,,,,\r\n";
}

TEST(activity_entry_csv, fields_go_to_their_columns_and_are_quoted_only_when_needed) {
  use_time_zone("Europe/Berlin");
  const struct {
    const char* name;
    activity_entry entry;
    std::string line;
  } cases[] = {
      {"browser record",
       [] {
         activity_entry e = entry_with_title("Inbox");
         e.application_name = "chrome";
         e.version = "120.0.6099.130";
         e.extended_info = "a,b";
         return e;
       }(),
       "chrome,120.0.6099.130,,Inbox,\"a,b\",2024-01-31 14:25:01,2024-01-31 14:27:30,,,,,\r\n"},
      {"every text column", entry_with_every_text(),
       "A,V,R1,T,E,2024-01-31 14:25:01,2024-01-31 14:27:30,R2,,,,\r\n"},
      {"double quotes doubled", entry_with_title("say \"hi\""), line_with_title("\"say \"\"hi\"\"\"")},
      {"lone double quote", entry_with_title("\""), line_with_title("\"\"\"\"")},
      {"comma and quote together", entry_with_title("a,\"b\""), line_with_title("\"a,\"\"b\"\"\"")},
      {"line break stays unquoted", entry_with_title("two\nlines"), line_with_title("two\nlines")},
      // A CR LF would end the record where the service reads the file.
      {"CR LF becomes a line feed", entry_with_title("two\r\nlines\r\n"), line_with_title("two\nlines\n")},
      {"quoted CR LF becomes a line feed", entry_with_title("a,\r\nb"), line_with_title("\"a,\nb\"")},
      {"CRs before a line feed all go", entry_with_title("a\r\r\nb"), line_with_title("a\nb")},
      {"lone CR kept", entry_with_title("a\rb\r"), line_with_title("a\rb\r")},
      {"basic multilingual plane", entry_with_title("Über € 日本語"), line_with_title("Über € 日本語")},
      {"outside the basic multilingual plane", entry_with_title("Chat \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E"),
       line_with_title("Chat \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E")},
      {"empty title", entry_with_title(""), line_with_title("")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.entry.to_csv(), c.line) << c.name;
  }
}

TEST(activity_entry_csv, every_well_formed_code_point_range_boundary_is_accepted) {
  use_time_zone("UTC");
  const char* const boundaries[] = {
      "\x7F",              // U+007F, last single byte
      "\xC2\x80",          // U+0080, first two-byte
      "\xDF\xBF",          // U+07FF
      "\xE0\xA0\x80",      // U+0800, first three-byte
      "\xED\x9F\xBF",      // U+D7FF, just below the surrogates
      "\xEE\x80\x80",      // U+E000, just above them
      "\xEF\xBF\xBF",      // U+FFFF
      "\xF0\x90\x80\x80",  // U+10000, first four-byte
      "\xF4\x8F\xBF\xBF",  // U+10FFFF, the last code point
  };
  for (const char* text : boundaries) {
    EXPECT_EQ(entry_with_title(text).to_csv(), line_with_title(text)) << ::testing::PrintToString(text);
  }
}

TEST(activity_entry_csv, invalid_utf8_fails_and_logs_the_line) {
  use_time_zone("UTC");
  const char* const invalid[] = {
      "\x80",              // continuation without a lead byte
      "a\xC3",             // two-byte sequence cut short
      "\xC3(",             // lead byte followed by no continuation
      "\xC0\xAF",          // overlong '/'
      "\xC1\xBF",          // overlong two-byte
      "\xE0\x80\xAF",      // overlong three-byte
      "\xF0\x80\x80\xAF",  // overlong four-byte
      "\xED\xA0\x80",      // high surrogate
      "\xED\xBF\xBF",      // low surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // lead byte that never occurs
      "\xFF",
      "\xF0\x9F\x98",       // emoji cut short
      "\xE2\x82\x28",       // third byte not a continuation
      "\xF0\x9F\x98\x28",   // fourth byte not a continuation
  };
  for (const char* text : invalid) {
    SCOPED_TRACE(::testing::PrintToString(text));
    reset_debug_log();
    const std::string line = line_with_title(text);
    EXPECT_THROW(entry_with_title(text).to_csv(), std::runtime_error);
    // The line's closing line feed ends the log line; its carriage return is written as an escape.
    EXPECT_TRUE(
        testing::debug_log_has("2:[activity_entry:to_csv] Invalid entry! " + line.substr(0, line.size() - 2) + "\\r"));
    EXPECT_TRUE(testing::debug_log_has(
        "2:[activity_entry:to_csv] time_to_api_string threw, started invalid: 0, completed invalid: 0"));
  }
}

enum class time_kind { set, unset, before_epoch };

time_point time_of_kind(time_kind kind) {
  switch (kind) {
    case time_kind::set:
      return time_from_string("2024-01-31 14:25:01");
    case time_kind::unset:
      return invalid_time();
    case time_kind::before_epoch:
      return -seconds(5);
  }
  return 0;
}

TEST(activity_entry_csv, a_time_that_cannot_be_written_fails_and_says_which_times_were_unset) {
  const struct {
    const char* zone;
    time_kind start;
    time_kind end;
    const char* flags;
  } cases[] = {
      // East of UTC the unset time lies before the epoch, so it cannot be written.
      {"Europe/Berlin", time_kind::unset, time_kind::set, "1, completed invalid: 0"},
      {"Europe/Berlin", time_kind::set, time_kind::unset, "0, completed invalid: 1"},
      {"Europe/Berlin", time_kind::unset, time_kind::unset, "1, completed invalid: 1"},
      // A set time before the epoch fails as well but is not reported as unset.
      {"UTC", time_kind::before_epoch, time_kind::set, "0, completed invalid: 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.flags);
    use_time_zone(c.zone);
    reset_debug_log();
    activity_entry entry = entry_with_title("Inbox");
    entry.start_time = time_of_kind(c.start);
    entry.end_time = time_of_kind(c.end);
    EXPECT_THROW(entry.to_csv(), std::runtime_error);
    EXPECT_TRUE(testing::debug_log_has(
        std::string("2:[activity_entry:to_csv] time_to_api_string threw, started invalid: ") + c.flags));
  }
}

TEST(activity_entry, reset_keeps_only_the_second_reserved_text_and_unsets_both_times) {
  use_time_zone("Europe/Berlin");
  activity_entry entry = entry_with_every_text();
  entry.reset();

  for (const std::string* text : {&entry.application_name, &entry.computer_name, &entry.extended_info,
                                  &entry.user_name, &entry.process_name, &entry.first_reserved, &entry.version,
                                  &entry.window_title}) {
    EXPECT_EQ(*text, "");
  }
  EXPECT_EQ(entry.second_reserved, "R2");
  EXPECT_EQ(entry.start_time, invalid_time());
  EXPECT_EQ(entry.end_time, invalid_time());
}

}  // namespace
}  // namespace zt
