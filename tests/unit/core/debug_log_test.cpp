/*
 * Tests the debug log writer: which levels pass the configured mask, the shape of each line,
 * escaping of control characters in messages, the size limit that makes the file start over,
 * recovery after a failed open, and the stream that turns websocketpp output into log lines. The
 * fixture empties the log before each test and sets the mask back to 2 afterwards. Cases read the
 * file back either raw with read_debug_log or parsed into entries with debug_log_entries. A line
 * is the local time as YYYYMMDDTHHMMSS, then a colon, the level, a colon and the message.
 */
#include "core/debug_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/config.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"
#include "support/test_environment.h"
#include "support/environment_variables.h"

namespace zt {
namespace {

using testing::debug_log_entries;

class DebugLog : public ::testing::Test {
 protected:
  void SetUp() override {
    config::instance();  // its creation logs; keep those lines out of the checks
    init_debug_log();
    // Empties the file so that only this test's own lines are counted.
    reset_debug_log();
  }
  // Restores mask 2, since several cases here change it.
  void TearDown() override { config::instance().debug_log_level = 2; }
};

struct mask_case {
  std::uint32_t mask;
  std::uint32_t level;
  bool written;
};

TEST_F(DebugLog, LevelsPassTheMask) {
  // The cases fit one rule: a line is written when its level has the 1 bit or shares a bit with
  // the mask. For example, 514 passes mask 2 through its 2 bit while 512 does not. With mask 0,
  // only levels carrying the 1 bit get through.
  const mask_case cases[] = {
      {2, 1, true},    {2, 2, true},    {2, 514, true},  {2, 130, true},   {2, 8, false},
      {2, 64, false},  {2, 128, false}, {2, 512, false}, {0, 1, true},     {0, 3, true},
      {0, 2, false},   {0, 514, false}, {128, 130, true}, {0x8000, 0x8000, true},
  };
  for (const mask_case& c : cases) {
    // Emptied per case, so the count covers this single write.
    reset_debug_log();
    config::instance().debug_log_level = c.mask;
    write_debug_log("m", c.level);
    EXPECT_EQ(debug_log_entries().size(), c.written ? 1u : 0u) << "mask " << c.mask << " level " << c.level;
  }
}

TEST_F(DebugLog, LineCarriesLocalTimeLevelAndMessage) {
  // With TZ set to UTC and re-read by tzset, local time equals the clock's UTC reading, so the
  // expected timestamp does not depend on the machine's zone.
  zt::testing::set_environment_variable("TZ", "UTC");
  tzset();
  testing::manual_clock fixed(time_from_string("2024-01-31 14:25:01") + 5'000'000);  // half a second later
  testing::scoped_clock use(fixed);
  write_debug_log("abc", 2);
  // The extra half second does not show: the stamp has whole seconds only.
  EXPECT_EQ(read_debug_log(), "20240131T142501:2:abc\n");
}

struct escape_case {
  const char* name;
  std::string message;
  std::string written;  // what follows "level:" up to the writer's own line feed
};

TEST_F(DebugLog, OutsideTextCannotStartALineOfItsOwn) {
  // Control characters become backslash escapes (\n, \r, or \x plus two upper-case hex digits),
  // including the two-byte UTF-8 C1 code. Tab, other UTF-8 and only the run of line feeds at the
  // very end are kept. A message therefore can never start a line that reads like a new entry.
  const escape_case cases[] = {
      {"line feed inside", "two\nlines", "two\\nlines"},
      {"forged line", "received: zentlow://x\n20240101T000000:1:***** Exiting Zentlow *****",
       "received: zentlow://x\\n20240101T000000:1:***** Exiting Zentlow *****"},
      {"carriage return", "a\r\nb", "a\\r\\nb"},
      {"terminal escape, bell, delete", "\x1b[31mred\x07\x7f", "\\x1B[31mred\\x07\\x7F"},
      {"zero byte", std::string("a\0b", 3), "a\\x00b"},
      {"C1 control in UTF-8", "next\xC2\x85line", "next\\xC2\\x85line"},
      {"other UTF-8 kept", "caf\xC3\xA9 \xE2\x80\xA6", "caf\xC3\xA9 \xE2\x80\xA6"},
      {"tab kept", "\tHTTP_CODE: 502", "\tHTTP_CODE: 502"},
      {"closing line feeds kept", "  Gui Stopped\n\n", "  Gui Stopped\n\n"},
      {"only the closing ones kept", "first\nsecond\n", "first\\nsecond\n"},
      {"carriage return before the closing line feed", "text\r\n", "text\\r\n"},
  };
  testing::manual_clock fixed(time_from_string("2024-01-31 14:25:01"));
  testing::scoped_clock use(fixed);
  for (const escape_case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_debug_log();
    write_debug_log(c.message, 2);
    const std::string log = read_debug_log();
    // The timestamp is 15 characters, so substr(15) starts at the colon before the level. The
    // assert keeps substr from throwing on a short file.
    ASSERT_GT(log.size(), 15u);
    EXPECT_EQ(log.substr(15), ":2:" + c.written + "\n");
  }
}

TEST_F(DebugLog, FileStartsAfreshOnlyPastTheLimit) {
  // One line of 40 bytes ("20240131T142501:2:" is 18, the message 21, the line feed 1).
  const std::string message(21, 'x');
  // Pads the file to size bytes and reopens it so writing appends after the padding. It then
  // writes one 40-byte line.
  const auto fill_to = [&](std::uint64_t size) {
    reset_debug_log();
    testing::write_file(debug_log_path(), std::string(size, 'p'));
    init_debug_log();  // reopen at the end of the padded file
    write_debug_log(message, 2);
  };
  // At exactly the limit the file is kept and the line appended, giving limit + 40. One byte more
  // and the file is emptied first, leaving just the 40-byte line.
  fill_to(debug_log_size_limit);
  EXPECT_GT(std::filesystem::file_size(debug_log_path()), debug_log_size_limit);
  fill_to(debug_log_size_limit + 1);
  EXPECT_EQ(std::filesystem::file_size(debug_log_path()), 40u);
}

TEST_F(DebugLog, UnopenableFileIsRetriedOnEveryLine) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows does not let the open log's folder be replaced by a file";
#endif
  // A file where the log folder should be: the log cannot be opened, and writing must not fail.
  std::filesystem::remove_all(log_directory());
  // A plain file takes the folder's path, so opening the log inside it fails and "lost" is dropped
  // without an error.
  testing::write_file(log_directory(), "blocker");
  init_debug_log();
  write_debug_log("lost", 2);
  // With the blocker gone, the next write succeeds. So a failed open is tried again on each later
  // write rather than given up for good.
  std::filesystem::remove(log_directory());
  write_debug_log("kept", 2);
  EXPECT_EQ(debug_log_entries(), std::vector<std::string>{"2:kept"});
}

TEST_F(DebugLog, WebsocketStreamWritesOneLinePerLineFeed) {
  // These stream lines are written at level 512; a mask of 512 lets them through.
  config::instance().debug_log_level = 512;
  websocketpp_log_stream() << "x\ny\n" << std::flush;
  // The buffered line feed plus the writer's own leave an empty line after each.
  const std::string log = read_debug_log();
  EXPECT_NE(log.find(":512:[websocketpp log]: x\n\n"), std::string::npos) << log;
  EXPECT_NE(log.find(":512:[websocketpp log]: y\n\n"), std::string::npos) << log;
  // Two line feeds give exactly two entries; the blank lines that follow them are not counted as
  // entries.
  EXPECT_EQ(debug_log_entries().size(), 2u);
}

TEST_F(DebugLog, WebsocketStreamSplitsAnEndlessLineInsteadOfDroppingIt) {
  config::instance().debug_log_level = 512;
  // No line feed arrives within line_limit characters. The stream writes a full line_limit chunk
  // as one entry and carries the remaining 10 into the next entry, which the following line feed
  // ends.
  const std::string endless(impl::ztlog_stream::line_limit + 10, 'a');
  websocketpp_log_stream() << endless << "\nafter\n" << std::flush;
  const std::string log = read_debug_log();
  EXPECT_NE(log.find("512:[websocketpp log]: " + std::string(impl::ztlog_stream::line_limit, 'a') + "\n"),
            std::string::npos);
  EXPECT_NE(log.find("512:[websocketpp log]: " + std::string(10, 'a') + "\n\n"), std::string::npos);
  EXPECT_NE(log.find("512:[websocketpp log]: after\n\n"), std::string::npos);
}

}  // namespace
}  // namespace zt
