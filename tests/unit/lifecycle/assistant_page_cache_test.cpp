/*
 * Tests the assistant page cache. ensure_builtin_assistant_files writes the bundled page and icon
 * font only where no file exists yet. WebviewCacheManager's refresh downloads the service's page,
 * installs it over the cached page and queues one reload event. The fixture empties the cache
 * folder before each case, sets log levels and a data key, and builds managers whose download
 * callback writes `body` to the target and then runs `failure` when it is set. Failing refreshes
 * must keep the cached page, leave no download file behind, queue no event and log which kind of
 * exception was caught.
 */
#include "lifecycle/assistant_page_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/log_entries.h"
#include "support/test_environment.h"
#include "ui/builtin_assistant_files.h"

namespace zt {
namespace {

using testing::debug_log_has;
using testing::read_file;
using testing::write_file;

// The default body of the simulated download; a successful refresh is recognised by finding
// exactly this text in the cached page.
const std::string service_page = "<html>the service's newest page</html>";

// Keeps only each queued event's type, in order, so a test can require exactly one reload or none
// at all.
struct recorded_events : ui_event_sink {
  std::vector<std::int32_t> types;
  void queue_event(ui_event event) override { types.push_back(event.type); }
};

std::string font_path() { return assistant_assets_directory() + "/fa-solid-900.woff2"; }
// Where a leftover download would sit; tests require it to be gone after both successful and
// failed refreshes.
std::string download_target() { return assistant_page_path() + "_tmp"; }
bool exists(const std::string& path) { return std::filesystem::exists(std::filesystem::u8path(path)); }

// A folder with content where the page belongs can be neither removed nor renamed over.
void block_page_with_folder() {
  std::filesystem::create_directories(std::filesystem::u8path(assistant_page_path()));
  write_file(assistant_page_path() + "/inside", "x");
}

class AssistantPageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every case starts from an empty cache folder, also when the cases share one process.
    std::filesystem::remove_all(std::filesystem::u8path(assistant_cache_directory()));
    reset_debug_log();
    // Chooses which log levels are recorded before any manager is built; the log lines the cases
    // look for come from refresh and reset.
    settings.debug_log_level = log_level::errors | log_level::user_interface | log_level::network | log_level::service;
    // The refresh must hand this key to the download; the success case checks that it was passed
    // exactly once.
    settings.data_key = "data-key-1";
  }

  // Plays the service: the page's body lands in the target file, then `failure` (when set) is
  // raised, as a transfer that fails half-way or answers with an error status would.
  WebviewCacheManager manager() {
    // Each call builds a new manager over the same settings and event sink, so a test can refresh
    // with one manager and reset with another. The key is recorded before the body is written, so
    // failing downloads are counted too.
    return WebviewCacheManager(settings, events, [this](const std::string& data_key, const std::string& target) {
      used_data_keys.push_back(data_key);
      write_file(target, body);
      if (failure) failure();
    });
  }

  // A reference to the process-wide configuration, so values persist between cases; SetUp sets
  // again the fields the cases rely on.
  config& settings = config::instance();
  recorded_events events;
  std::string body = service_page;
  // Empty by default, so the download succeeds; the failure cases set it to a function that
  // throws.
  std::function<void()> failure;
  std::vector<std::string> used_data_keys;
};

// On an empty cache both files come from the bundled data; the first four bytes "wOF2" are the
// WOFF2 font signature.
TEST_F(AssistantPageCache, FirstStartWritesTheBuiltInPageAndFont) {
  ensure_builtin_assistant_files();

  EXPECT_EQ(read_file(assistant_page_path()), builtin_assistant_page());
  const std::string font = read_file(font_path());
  EXPECT_EQ(font, builtin_icon_font());
  EXPECT_EQ(font.substr(0, 4), "wOF2");
}

// An existing page is kept even though its content differs from the bundled one, while the missing
// font is still written.
TEST_F(AssistantPageCache, ExistingFilesAreNeverCompared) {
  write_file(assistant_page_path(), "an older page");

  ensure_builtin_assistant_files();

  EXPECT_EQ(read_file(assistant_page_path()), "an older page");
  EXPECT_EQ(read_file(font_path()), builtin_icon_font());
}

TEST_F(AssistantPageCache, FileThatCannotBeOpenedIsSkipped) {
  // A link into a folder that does not exist: nothing is there, and nothing can be created.
  std::error_code no_link;
  // The font path becomes a link into a folder that does not exist, so opening it for writing
  // fails; the call must not throw, must still write the page, and must not create the folder.
  std::filesystem::create_symlink(testing::data_folder() + "/missing/font.woff2", std::filesystem::u8path(font_path()),
                                  no_link);
  if (no_link) GTEST_SKIP() << "this system makes no symbolic links: " << no_link.message();

  EXPECT_NO_THROW(ensure_builtin_assistant_files());

  EXPECT_EQ(read_file(assistant_page_path()), builtin_assistant_page());
  EXPECT_FALSE(exists(testing::data_folder() + "/missing"));
}

// The whole success path: the key is used once, the page is replaced, no download file remains and
// exactly one reload is queued.
TEST_F(AssistantPageCache, RefreshInstallsTheDownloadAndAsksForOneReload) {
  ensure_builtin_assistant_files();

  EXPECT_TRUE(manager().refreshLocalAssistantCache());

  EXPECT_EQ(used_data_keys, std::vector<std::string>{"data-key-1"});
  EXPECT_EQ(read_file(assistant_page_path()), service_page);
  EXPECT_FALSE(exists(download_target()));
  EXPECT_EQ(events.types, std::vector<std::int32_t>{UI_EVENT_RELOAD_ASSISTANT});
  EXPECT_TRUE(debug_log_has("192:[WebviewCacheManager::refreshLocalAssistantCache] successfully cached ztx webview"));
}

// `raise` is run after the error body is written; `log_line` is the entry the matching catch
// branch must write.
struct failure_case {
  const char* name;
  std::function<void()> raise;
  std::string log_line;
};

void PrintTo(const failure_case& c, std::ostream* out) { *out << c.name; }

class AssistantPageRefreshFailure : public AssistantPageCache, public ::testing::WithParamInterface<failure_case> {};

TEST_P(AssistantPageRefreshFailure, LeavesTheCachedPageAndAsksForNoReload) {
  ensure_builtin_assistant_files();
  // An error page as the body, so the page comparison fails if it is ever installed.
  body = "<html>Not Found</html>";
  failure = GetParam().raise;

  EXPECT_FALSE(manager().refreshLocalAssistantCache());

  EXPECT_EQ(read_file(assistant_page_path()), builtin_assistant_page());
  EXPECT_FALSE(exists(download_target()));  // the error's body is not left behind
  EXPECT_TRUE(events.types.empty());
  EXPECT_TRUE(debug_log_has(GetParam().log_line));
}

const std::string refresh_prefix = "[WebviewCacheManager::refreshLocalAssistantCache] ";

// Two exceptions from the ZIRudo network library, one std::exception and a thrown int, each
// expecting the log line of a different catch branch; the last argument turns each case's name
// into its test name.
INSTANTIATE_TEST_SUITE_P(
    Failures, AssistantPageRefreshFailure,
    ::testing::Values(
        failure_case{"not_found", [] { throw ZIRudo::Network::UnexpectedHTTPCode(404, "Not Found"); },
                     "386:" + refresh_prefix + "Caught ZIRudo::Network::Exception"},
        failure_case{"offline", [] { throw ZIRudo::Network::CurlError("Couldn't connect to server"); },
                     "386:" + refresh_prefix + "Caught ZIRudo::Network::Exception"},
        failure_case{"file_error", [] { throw std::runtime_error("disk full"); },
                     "2:" + refresh_prefix + "Caught std::exception: disk full"},
        failure_case{"anything_else", [] { throw 42; }, "386:" + refresh_prefix + "Caught unknown exception"}),
    [](const ::testing::TestParamInfo<failure_case>& info) { return std::string(info.param.name); });

// Replacing the page fails because a folder with content sits in its place; the folder survives,
// no reload is queued, and the log is matched only by its prefix because the filesystem's message
// follows it.
TEST_F(AssistantPageCache, PageThatCannotBeReplacedFailsTheRefresh) {
  block_page_with_folder();

  EXPECT_FALSE(manager().refreshLocalAssistantCache());

  EXPECT_EQ(read_file(assistant_page_path() + "/inside"), "x");
  EXPECT_TRUE(events.types.empty());
  EXPECT_TRUE(testing::debug_log_mentions("2:" + refresh_prefix + "Caught std::exception: "));
}

TEST_F(AssistantPageCache, ResetAfterRefreshRestoresTheBuiltInPageAndKeepsTheFont) {
  ensure_builtin_assistant_files();
  // Gives the font a content of its own, so the test shows reset rewrites only the page and leaves
  // the font as it was.
  write_file(font_path(), "wOF2 a font of an earlier release");
  ASSERT_TRUE(manager().refreshLocalAssistantCache());

  manager().resetAssistantCacheToBundled();

  EXPECT_EQ(read_file(assistant_page_path()), builtin_assistant_page());
  EXPECT_EQ(read_file(font_path()), "wOF2 a font of an earlier release");
  EXPECT_TRUE(debug_log_has(
      "64:[WebviewCacheManager::resetAssistantCacheToBundled] replacing the cached assistant page with the bundled one"));
}

TEST_F(AssistantPageCache, ResetRaisesWhenThePageCannotBeRemoved) {
  block_page_with_folder();

  // Unlike the refresh, which returns false, reset lets the filesystem error reach the caller.
  EXPECT_THROW(manager().resetAssistantCacheToBundled(), std::filesystem::filesystem_error);
}

// Runs in real time: two threads must really meet in the download.
TEST_F(AssistantPageCache, ConcurrentRefreshesTakeTurns) {
  // Counts downloads in progress; a second one entering while the first one sleeps sets
  // `overlapped`.
  std::atomic<int> downloading{0};
  std::atomic<bool> overlapped{false};
  WebviewCacheManager slow(settings, events, [&](const std::string&, const std::string& target) {
    if (++downloading > 1) overlapped = true;
    write_file(target, service_page);
    // The pause keeps one download open long enough that two calls that were not serialised would
    // meet here.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    --downloading;
  });

  // Both threads share `slow`, so the turns are taken within a single manager.
  std::thread other([&] { slow.refreshLocalAssistantCache(); });
  slow.refreshLocalAssistantCache();
  other.join();

  EXPECT_FALSE(overlapped);
  EXPECT_EQ(read_file(assistant_page_path()), service_page);
}

}  // namespace
}  // namespace zt
