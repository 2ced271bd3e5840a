/*
 * Drives the daemon's three worker loops (scanning, pushing and pulling) with counting workers and
 * a manual clock, then checks their schedules, failure limits, shutdown and start-up order from
 * the call counters and the debug log entries. The fixture hands the workers to the daemon but
 * keeps raw pointers so it can read their counters. Each step moves the clock, then waits with
 * settle until the expected number of loop threads are blocked in a clock wait again, and only
 * then reads any counter. The config singleton is shared state, so TearDown stops the threads
 * before it resets the singleton.
 */
#include "engine/daemon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/activities_manager.h"
#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/eventually.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"
#include "support/test_environment.h"
#include "ui/string_table.h"
#include "unit/capture/activity_files.h"

namespace zt {
namespace {

using testing::debug_log_entries;
using testing::eventually;

// Work that counts its calls and fails while told to.
struct counting_scanner : scan_work {
  std::atomic<int> scans{0};
  std::atomic<int> failures_left{0};
  std::shared_ptr<activities_manager> activities;
  // Appends the line o to the pending activity, which lets the tests see when the daemon has the
  // scanner close its open record.
  void finish() override { activities->log("o\r\n"); }
  void scan() override {
    ++scans;
    // A call counts in scans whether or not it throws; once failures_left reaches zero, every
    // later call returns normally.
    if (failures_left > 0) {
      --failures_left;
      throw std::runtime_error("scan failed");
    }
  }
};

// Push work that throws a value that is not a std::exception while failures_left is positive, so
// the daemon's handler for unknown exceptions runs.
struct counting_pusher : push_work {
  std::atomic<int> shoves{0};
  std::atomic<int> failures_left{0};
  void shove() override {
    ++shoves;
    if (failures_left > 0) {
      --failures_left;
      throw 42;  // not a standard exception
    }
  }
};

// Pull work that only counts calls per method; the tests read each counter to see which pull steps
// ran at each point of the schedule.
struct counting_puller : pull_work {
  std::atomic<int> idle_lists{0}, global_states{0}, configs{0}, browser_supports{0}, messages{0};
  void update_idle_activity_list() override { ++idle_lists; }
  void pull_and_queue_user_global_state() override { ++global_states; }
  void pull_config() override { ++configs; }
  void update_browser_support() override { ++browser_supports; }
  void pull_messages() override { ++messages; }
};

// Lets the activation check succeed without a service.
struct always_active : activation_service {
  std::string activate_enterprise(const std::string&) override { return "account"; }
  void activate_silent() override {}
};

class Daemon : public ::testing::Test {
 protected:
  void SetUp() override {
    // Enables the levels whose entries carry the prefixes 2: and 8: in the assertions below.
    config_.debug_log_level = 2 | 8;
    auto scanner = std::make_unique<counting_scanner>();
    auto pusher = std::make_unique<counting_pusher>();
    auto puller = std::make_unique<counting_puller>();
    // The pointers are taken before the unique_ptrs are moved into the daemon, and stay valid only
    // while daemon_ holds the workers.
    scanner_ = scanner.get();
    pusher_ = pusher.get();
    puller_ = puller.get();
    // Must be set before the move, because finish() writes through it.
    scanner->activities = activities_;
    daemon_ = std::make_unique<daemon>(config_, activities_, std::move(scanner), std::move(pusher), std::move(puller));
  }

  void TearDown() override {
    // Stops the threads before the fixture's counters and clock are destroyed; the config
    // singleton outlives the test, so its log level is put back.
    daemon_->stop_and_join();
    config::instance().debug_log_level = 2;
  }

  // Gives the config both keys and an activation service that always succeeds; the pull loop
  // checks these before it does any work.
  void sign_in() {
    config_.account_key = std::string("a");
    config_.data_key = std::string("d");
    config_.set_activation_service(std::make_shared<always_active>());
  }

  // settle waits until `waiters` loop threads are blocked in a clock wait again; three means every
  // loop, and fewer are passed when a loop has ended.
  void advance_and_settle(duration step, std::size_t waiters = 3) {
    clock_.advance(step);
    ASSERT_TRUE(clock_.settle(waiters));
  }

  config& config_ = config::instance();
  // Members are destroyed in reverse order of declaration, so daemon_ is destroyed while this
  // clock and its scoped installation still exist.
  testing::manual_clock clock_{time_from_string("2024-03-01 09:00:00")};
  testing::scoped_clock use_clock_{clock_};
  std::shared_ptr<activities_manager> activities_ = std::make_shared<activities_manager>();
  std::unique_ptr<daemon> daemon_;
  counting_scanner* scanner_ = nullptr;
  counting_pusher* pusher_ = nullptr;
  counting_puller* puller_ = nullptr;
};

// Default schedule: the first pull iteration runs 30 s after start, the first push at 180 s, then
// pulls every 300 s; each clock jump also adds one scan.
TEST_F(Daemon, LoopsKeepTheirScheduleWithDefaultIntervals) {
  sign_in();
  daemon_->start();
  ASSERT_TRUE(clock_.settle(3));
  // At start: one scan, the idle-activity and global-state pulls, nothing else.
  EXPECT_EQ(scanner_->scans, 1);
  EXPECT_EQ(puller_->idle_lists, 1);
  EXPECT_EQ(puller_->global_states, 1);
  EXPECT_EQ(puller_->messages, 0);
  EXPECT_EQ(pusher_->shoves, 0);

  advance_and_settle(seconds(29));
  EXPECT_EQ(puller_->messages, 0);
  advance_and_settle(seconds(1));  // 30 s: the first pull iteration
  EXPECT_EQ(puller_->configs, 1);
  EXPECT_EQ(puller_->browser_supports, 1);
  EXPECT_EQ(puller_->messages, 1);

  advance_and_settle(seconds(149));  // 179 s
  EXPECT_EQ(pusher_->shoves, 0);
  advance_and_settle(seconds(1));  // 180 s: the first push
  EXPECT_EQ(pusher_->shoves, 1);

  advance_and_settle(seconds(150));  // 330 s: the second pull, 300 s after the first
  EXPECT_EQ(puller_->messages, 2);
  EXPECT_EQ(puller_->configs, 1) << "the initial configuration is pulled once per run";
  EXPECT_EQ(puller_->browser_supports, 1) << "the browser support list is pulled every six hours only";
  // The clock jumped five times; each jump ended the scanner's one-second wait once.
  EXPECT_EQ(scanner_->scans, 6);
  EXPECT_GT(config_.last_scan_time.load(), 0);
  // The last pull ran at 330 s, which is the current clock time.
  EXPECT_EQ(config_.last_pull_time.load(), now());
}

TEST_F(Daemon, BrowserSupportIsPulledAgainAfterSixHours) {
  sign_in();
  // With one-hour pulls each advance below is one pull iteration, so the six-hour rule for browser
  // support can be counted in pulls.
  config_.pull_interval = seconds(3600);
  daemon_->start();
  ASSERT_TRUE(clock_.settle(3));
  advance_and_settle(seconds(30));
  ASSERT_EQ(puller_->browser_supports, 1);
  // After six steps the clock is at 30 s plus 6 h, exactly six hours after the first browser
  // support pull.
  for (int hour = 1; hour <= 6; ++hour) advance_and_settle(seconds(3600));
  EXPECT_EQ(puller_->browser_supports, 1) << "exactly six hours is not more than six hours";
  advance_and_settle(seconds(3600));
  EXPECT_EQ(puller_->browser_supports, 2);
}

TEST_F(Daemon, WithoutActivationPullsOnlyRecordTheTime) {
  // Adding 128 records the "getting initial config" entry that is checked at the end.
  config_.debug_log_level = 2 | 8 | 128;
  daemon_->start();
  ASSERT_TRUE(clock_.settle(3));
  advance_and_settle(seconds(30));
  EXPECT_EQ(puller_->messages, 0);
  EXPECT_EQ(puller_->configs, 0);
  // Without keys the pull iteration still runs on schedule, but it only records its time.
  EXPECT_EQ(config_.last_pull_time.load(), now());
  // Signing in later is noticed at the next pull.
  sign_in();
  // 300 s is the default pull interval; the next iteration finds the account and pulls the initial
  // config and the messages.
  advance_and_settle(seconds(300));
  EXPECT_EQ(puller_->configs, 1);
  EXPECT_EQ(puller_->messages, 1);
  EXPECT_TRUE(testing::debug_log_has("128:[daemon] getting initial config "));
}

TEST_F(Daemon, ElevenFailingScansStopScanningAndTheOtherLoopsAfterTheirWait) {
  // Eleven failures in a row reach the limit without any clock movement.
  scanner_->failures_left = 11;
  daemon_->start();
  // The scanner gives up at once; the pusher and puller are still in their first wait.
  ASSERT_TRUE(eventually([] { return testing::debug_log_mentions("continuous_scanning] Error count too high"); }));
  // Only the pusher and the puller are still in waits, hence two.
  ASSERT_TRUE(clock_.settle(2));
  EXPECT_EQ(scanner_->scans, 11);
  EXPECT_FALSE(daemon_->running());
  // A scanner that gives up sets the fatal error status; push failures leave the status alone (see
  // OnlyConsecutiveFailuresCount).
  EXPECT_EQ(config_.status.get().text, status_text("status_message_fatal_error"));
  EXPECT_EQ(config_.status.get().is_error, 1);

  const auto entries = debug_log_entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "2:[daemon:continuous_scanning] Caught std::exception: scan failed"), 11);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "2:daemon:continuous_scanning] Error count too high, stopping thread."), 1);

  // 180 s covers the puller's 30 s first wait and the pusher's 180 s one; the daemon is no longer
  // running, so both loops exit instead of working and no threads remain to settle.
  advance_and_settle(seconds(180), 0);  // both waits run out, and the loops end
  EXPECT_EQ(pusher_->shoves, 0);
  EXPECT_EQ(puller_->messages, 0);
  // Out of their waits, the loops write their last line on their own threads.
  EXPECT_TRUE(eventually([] { return testing::debug_log_has("8:[daemon:continuous_pushing] Thread stopping "); }));
  EXPECT_TRUE(eventually([] { return testing::debug_log_has("8:[daemon::continuous_pulling] Thread stopping "); }));
}

TEST_F(Daemon, OnlyConsecutiveFailuresCount) {
  // A zero first wait makes the pusher shove at once, so all the retries happen before the clock
  // moves.
  config_.push_initial_interval = 0;
  config_.push_interval = seconds(60);
  pusher_->failures_left = 10;
  daemon_->start();
  ASSERT_TRUE(clock_.settle(3));
  EXPECT_EQ(pusher_->shoves, 11);  // ten failures back to back, then a success and a wait
  // The success reset the failure count, and ten more failures followed by a success again stay
  // below eleven: 11 + 11 = 22 shoves.
  pusher_->failures_left = 10;
  advance_and_settle(seconds(60));
  EXPECT_EQ(pusher_->shoves, 22);
  EXPECT_FALSE(testing::debug_log_mentions("continuous_pushing] Error count too high"));
  // The thrown int reaches the handler for unknown exceptions.
  EXPECT_TRUE(testing::debug_log_has("2:[daemon:continuous_pushing] Caught unknown exception!"));
  EXPECT_TRUE(daemon_->running());
  EXPECT_EQ(config_.status.get().is_error, 0) << "push failures leave the status alone";
}

TEST_F(Daemon, ElevenFailingPushesStopOnlyThePusher) {
  config_.push_initial_interval = 0;
  pusher_->failures_left = 11;
  daemon_->start();
  ASSERT_TRUE(eventually([] { return testing::debug_log_mentions("continuous_pushing] Error count too high"); }));
  ASSERT_TRUE(clock_.settle(2));
  EXPECT_EQ(pusher_->shoves, 11);
  EXPECT_TRUE(testing::debug_log_has("2:daemon:continuous_pushing] Error count too high, stopping thread."));
  // Only the push loop has ended; the daemon and the other loops keep going.
  EXPECT_TRUE(daemon_->running());
  advance_and_settle(seconds(5), 2);
  // Five seconds of clock take the scanner past at least one more wait.
  EXPECT_GE(scanner_->scans, 2);
}

TEST_F(Daemon, ShutdownEndsLongWaitsAtOnce) {
  // A one-day first push wait that stop_and_join must interrupt instead of waiting for the clock.
  config_.push_initial_interval = seconds(86400);
  daemon_->start();
  ASSERT_TRUE(clock_.settle(3));
  daemon_->stop_and_join();  // would hang for a simulated day if a wait were missed
  for (const char* stopping : {"8:[daemon::continuous_scanning] Thread stopping ",
                               "8:[daemon:continuous_pushing] Thread stopping ",
                               "8:[daemon::continuous_pulling] Thread stopping "}) {
    EXPECT_TRUE(testing::debug_log_has(stopping)) << stopping;
  }
}

TEST_F(Daemon, ShutdownWritesTheOpenRecordAndEverythingInMemory) {
  daemon_->start();
  ASSERT_TRUE(clock_.settle(3));
  activities_->log("e\r\n");  // short enough to be written as it is
  daemon_->stop_and_join();
  // write_remaining_activity first has the scanner close its open record, which appends o after e,
  // and then writes all pending lines to files in the activities directory.
  daemon_->write_remaining_activity();
  EXPECT_EQ(activities_->pending_lines(), 0u);
  std::string written;
  for (const auto& file : std::filesystem::directory_iterator(activities_directory())) {
    EXPECT_EQ(file.path().extension(), ".ztc");
    written += testing::read_file(file.path().string());
  }
  // e was logged before the stop, so it comes before the scanner's closing line.
  EXPECT_EQ(written, "e\r\no\r\n");
}

TEST_F(Daemon, ZeroIntervalRunsBackToBack) {
  config_.scan_interval = 0;
  daemon_->start();
  // A real-time limit keeps the test from hanging if the scans were waiting for the clock.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (scanner_->scans < 100 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  EXPECT_GE(scanner_->scans, 100) << "scans ran without the clock moving";
}

TEST_F(Daemon, StartLogsEachWorkerAndItsThreadId) {
  daemon_->start();
  ASSERT_TRUE(clock_.settle(3));
  for (const char* line : {"8:  Scanner Started", "8:  Pusher Started", "8:  Puller Started",
                           "8:[daemon:continuous_scanning] Thread starting ",
                           "8:[daemon::continuous_pushing] Thread starting ",
                           "8:[daemon:continuous_pulling] Thread starting "}) {
    EXPECT_TRUE(testing::debug_log_has(line)) << line;
  }
  EXPECT_TRUE(testing::debug_log_mentions("[daemon:continuous_scanning] Scanner thread id is: "));
}

TEST_F(Daemon, StartPreparesThePageThenTheExtensionServerThenTheLoops) {
  const char* retry_line =
      "514:[websocket_server] Could not start the extension server at launch; it will be retried when a browser "
      "is scanned";
  // Runs once with the extension server starting and once with it failing; the order of the steps
  // and the start of the loops must be the same in both passes.
  for (const bool starts : {true, false}) {
    SCOPED_TRACE(starts);
    // Clears the log so that the retry line from one pass cannot satisfy the check in the next.
    reset_debug_log();
    std::vector<std::string> steps_run;
    daemon_start_steps steps;
    steps.prepare_assistant_page = [&] { steps_run.push_back("page"); };
    steps.start_extension_server = [&] {
      steps_run.push_back("extension server");
      return starts;
    };
    // The fixture's daemon is stopped before it is replaced, so no threads outlive it; the new
    // daemon takes the custom start steps as its last argument.
    daemon_->stop_and_join();
    auto scanner = std::make_unique<counting_scanner>();
    scanner->activities = activities_;
    scanner_ = scanner.get();
    daemon_ = std::make_unique<daemon>(config_, activities_, std::move(scanner), std::make_unique<counting_pusher>(),
                                       std::make_unique<counting_puller>(), steps);
    daemon_->start();
    ASSERT_TRUE(clock_.settle(3));
    EXPECT_EQ(steps_run, (std::vector<std::string>{"page", "extension server"}));
    // A failed extension server start is logged as to be retried, and it does not keep the loops
    // from starting.
    EXPECT_EQ(testing::debug_log_has(retry_line), !starts);
    EXPECT_GE(scanner_->scans, 1);
  }
}

TEST_F(Daemon, SaysHowManyLinesAreLostWhenTheLastWriteFails) {
  testing::blocked_activities_folder blocked;
  activities_->log("a\r\n");
  // Writing cannot succeed here, so both pending lines are reported as lost: the logged a and the
  // scanner's closing o.
  daemon_->write_remaining_activity();  // the scanner's open record adds a second line
  EXPECT_TRUE(testing::debug_log_has(
      "2:[daemon:write_remaining_activity] 2 activity lines could not be written before exit and are lost"));
}

}  // namespace
}  // namespace zt
