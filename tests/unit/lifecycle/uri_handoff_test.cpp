#include "lifecycle/uri_handoff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "lifecycle/single_instance.h"
#include "support/log_entries.h"
#include "support/manual_clock.h"

namespace zt {
namespace {

using testing::debug_log_entries;
using testing::debug_log_has;
using testing::debug_log_mentions;

struct launch {
  uri_arguments_outcome outcome;
  std::string complaints;  // what the launch wrote to standard error
};

launch forward(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  std::ostringstream complaints;
  const uri_arguments_outcome outcome = forward_uri_arguments(static_cast<int>(argv.size()), argv.data(), complaints);
  return {outcome, complaints.str()};
}

std::size_t received_count() {
  const auto entries = debug_log_entries();
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const std::string& entry) {
    return entry.rfind("2:Zentlow received URI message: ", 0) == 0;
  }));
}

const std::string longest_uri = "zentlow://" + std::string(uri_slot::size - 1 - 10, 'a');

// Another process's instance: it holds the lock, so this process acts as a second launch.
class SecondLaunch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(running_instance_->try_acquire()); }
  void TearDown() override { release_uri_buffer(); }
  std::unique_ptr<instance_lock> running_instance_ = make_instance_lock();
};

TEST_F(SecondLaunch, HandsOnlyTheFirstUriToTheRunningInstance) {
  create_uri_buffer();
  const launch second = forward({"zentlow", "--flag", "open zentlow://not-at-start", "zentlow://assistant/focus",
                                 "zentlow://assistant/open"});
  EXPECT_EQ(second.outcome, uri_arguments_outcome::handed_off);
  EXPECT_EQ(second.complaints, "");
  EXPECT_FALSE(acquire_single_instance());

  EXPECT_TRUE(poll_uri_buffer());
  EXPECT_TRUE(debug_log_has("2:Clearing the Memory Mapped file."));
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: zentlow://assistant/focus"));
  EXPECT_FALSE(poll_uri_buffer());  // the region was cleared: nothing arrives twice
  EXPECT_EQ(received_count(), 1u);
  EXPECT_FALSE(debug_log_mentions("zentlow://assistant/open"));
}

TEST_F(SecondLaunch, NoUriArgumentMeansNoHandOff) {
  EXPECT_EQ(forward({"zentlow", "xzentlow://assistant/open", "ZENTLOW://assistant/open"}).outcome,
            uri_arguments_outcome::start);
  EXPECT_FALSE(acquire_single_instance());
}

TEST_F(SecondLaunch, TheLongestUriThatFitsArrivesWhole) {
  create_uri_buffer();
  EXPECT_EQ(forward({"zentlow", longest_uri}).outcome, uri_arguments_outcome::handed_off);
  poll_uri_buffer();
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: " + longest_uri));
}

struct failed_hand_off_case {
  const char* name;
  bool running_instance_has_a_region;
  std::string uri;
  std::string complaint;  // part of the one line on standard error
  std::string log_line;   // part of a debug-log line
};

TEST_F(SecondLaunch, UndeliveredUriEndsTheLaunchWithAComplaint) {
  const failed_hand_off_case cases[] = {
      {"one byte too long", true, longest_uri + "b", "2048 bytes long, at most 2047",
       "2:URI too long (2048 bytes), dropped."},
      {"no region to write to", false, "zentlow://assistant/open", "cannot receive addresses",
       "2:ERROR: Failed to open the Memory Mapped File. Error: "},
  };
  for (const failed_hand_off_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.running_instance_has_a_region) create_uri_buffer();
    const launch second = forward({"zentlow", c.uri});
    EXPECT_EQ(second.outcome, uri_arguments_outcome::hand_off_failed);
    EXPECT_EQ(second.complaints.rfind("zentlow: ", 0), 0u) << second.complaints;
    EXPECT_NE(second.complaints.find(c.complaint), std::string::npos) << second.complaints;
    EXPECT_EQ(std::count(second.complaints.begin(), second.complaints.end(), '\n'), 1);
    EXPECT_TRUE(debug_log_mentions(c.log_line));
    EXPECT_FALSE(poll_uri_buffer());
    release_uri_buffer();
  }
  EXPECT_EQ(received_count(), 0u);
}

TEST_F(SecondLaunch, QuickSuccessiveLaunchesLoseNothing) {
  create_uri_buffer();
  ASSERT_EQ(forward({"zentlow", "zentlow://first"}).outcome, uri_arguments_outcome::handed_off);
  // The second launch finds the first URI still waiting and waits for the poll.
  std::future<launch> second = std::async(std::launch::async, [] { return forward({"zentlow", "zentlow://second"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(poll_uri_buffer());
  EXPECT_EQ(second.get().outcome, uri_arguments_outcome::handed_off);
  EXPECT_TRUE(poll_uri_buffer());
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: zentlow://first"));
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: zentlow://second"));
}

TEST_F(SecondLaunch, LaunchWaitsItsTurnForABoundedTimeThenReportsTheUriAsNotDelivered) {
  testing::manual_clock time;
  testing::scoped_clock use(time);
  create_uri_buffer();
  ASSERT_EQ(forward({"zentlow", "zentlow://first"}).outcome, uri_arguments_outcome::handed_off);
  // The running instance never polls.
  std::future<launch> second = std::async(std::launch::async, [] { return forward({"zentlow", "zentlow://second"}); });
  ASSERT_TRUE(time.settle(1));
  time.advance(seconds(9));
  ASSERT_TRUE(time.settle(1));
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "gave up early";

  time.advance(seconds(1));
  ASSERT_EQ(second.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const launch given_up = second.get();
  EXPECT_EQ(given_up.outcome, uri_arguments_outcome::hand_off_failed);
  EXPECT_EQ(given_up.complaints,
            "zentlow: the running Zentlow client did not take the address within 10 s; not delivered\n");
  EXPECT_TRUE(debug_log_has("2:The Memory Mapped file is still busy, URI dropped: zentlow://second"));
  EXPECT_TRUE(poll_uri_buffer());
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: zentlow://first"));
  EXPECT_FALSE(poll_uri_buffer());
}

TEST_F(SecondLaunch, TheTokenOfAHandedOffUriStaysOutOfTheLog) {
  create_uri_buffer();
  ASSERT_EQ(forward({"zentlow", "zentlow://activate?token=5ecret-t0ken"}).outcome, uri_arguments_outcome::handed_off);
  EXPECT_TRUE(debug_log_has("2:Writing to Memory File: zentlow://activate?token=5ecr\u2026"));
  EXPECT_FALSE(debug_log_mentions("5ecret-t0ken"));
}

TEST(OnlyInstance, HandlesUrisItselfAndKeepsTheLock) {
  EXPECT_EQ(forward({"zentlow", "zentlow://assistant/open", "zentlow://assistant/focus"}).outcome,
            uri_arguments_outcome::start);
  EXPECT_TRUE(debug_log_has("2:Zentlow launched with URI parameters: zentlow://assistant/open"));
  EXPECT_TRUE(debug_log_has("2:Zentlow launched with URI parameters: zentlow://assistant/focus"));
  EXPECT_TRUE(acquire_single_instance());
  // Another launch now sees a running instance.
  EXPECT_FALSE(make_instance_lock()->try_acquire());
}

TEST(OnlyInstance, RefusesAnOverlongUriAndStartsAnyway) {
  // Empty pairs by the thousand: refused unread, so they cost neither time nor log lines.
  const std::string overlong = "zentlow://activate?" + std::string(100000, '&') + "token=abc";
  const launch only = forward({"zentlow", overlong, "zentlow://assistant/open"});
  EXPECT_EQ(only.outcome, uri_arguments_outcome::start);
  EXPECT_NE(only.complaints.find("zentlow: the address is 100028 bytes long"), std::string::npos) << only.complaints;
  EXPECT_TRUE(debug_log_has("2:URI too long (100028 bytes), dropped."));
  EXPECT_FALSE(debug_log_mentions("&&"));
  EXPECT_TRUE(debug_log_has("2:Zentlow launched with URI parameters: zentlow://assistant/open"));
}

TEST(OnlyInstance, RegionLeftByACrashedInstanceStartsEmpty) {
  std::unique_ptr<uri_slot> crashed = make_uri_slot(instance_scope());
  ASSERT_TRUE(crashed->create());
  crashed->access([](char* region) { std::strcpy(region, "zentlow://stale"); });
  create_uri_buffer();  // the next instance makes the same region anew
  EXPECT_FALSE(poll_uri_buffer());
  EXPECT_EQ(received_count(), 0u);
  release_uri_buffer();
}

}  // namespace
}  // namespace zt
