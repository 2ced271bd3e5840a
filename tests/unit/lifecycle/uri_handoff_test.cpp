#include "lifecycle/uri_handoff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "lifecycle/single_instance.h"
#include "support/log_entries.h"

namespace zt {
namespace {

using testing::debug_log_entries;
using testing::debug_log_has;
using testing::debug_log_mentions;

bool forward(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return forward_uri_arguments(static_cast<int>(argv.size()), argv.data());
}

std::size_t received_count() {
  const auto entries = debug_log_entries();
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const std::string& entry) {
    return entry.rfind("2:Zentlow received URI message: ", 0) == 0;
  }));
}

// Another process's instance: it holds the lock, so this process acts as a second launch.
class SecondLaunch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(running_instance_->try_acquire()); }
  void TearDown() override { release_uri_buffer(); }
  std::unique_ptr<instance_lock> running_instance_ = make_instance_lock(instance_scope());
};

TEST_F(SecondLaunch, HandsOnlyTheFirstUriToTheRunningInstance) {
  create_uri_buffer();
  EXPECT_TRUE(forward({"zentlow", "--flag", "open zentlow://not-at-start", "zentlow://assistant/focus",
                       "zentlow://assistant/open"}));
  EXPECT_FALSE(acquire_single_instance());

  poll_uri_buffer();
  EXPECT_TRUE(debug_log_has("2:Clearing the Memory Mapped file."));
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: zentlow://assistant/focus"));
  poll_uri_buffer();  // the region was cleared: nothing arrives twice
  EXPECT_EQ(received_count(), 1u);
  EXPECT_FALSE(debug_log_mentions("zentlow://assistant/open"));
}

TEST_F(SecondLaunch, NoUriArgumentMeansNoHandOff) {
  EXPECT_FALSE(forward({"zentlow", "xzentlow://assistant/open", "ZENTLOW://assistant/open"}));
  EXPECT_FALSE(acquire_single_instance());
}

TEST_F(SecondLaunch, UriTooLongForTheRegionIsDroppedWhole) {
  create_uri_buffer();
  const std::string longest = "zentlow://" + std::string(uri_slot::size - 1 - 10, 'a');
  EXPECT_TRUE(forward({"zentlow", longest + "b"}));
  EXPECT_TRUE(debug_log_mentions("bytes), dropped."));
  poll_uri_buffer();
  EXPECT_EQ(received_count(), 0u);

  EXPECT_TRUE(forward({"zentlow", longest}));
  poll_uri_buffer();
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: " + longest));
}

TEST_F(SecondLaunch, MissingRegionIsLoggedAndTheLaunchStillEnds) {
  EXPECT_TRUE(forward({"zentlow", "zentlow://assistant/open"}));
  EXPECT_TRUE(debug_log_mentions("2:ERROR: Failed to open the Memory Mapped File. Error: "));
}

TEST_F(SecondLaunch, QuickSuccessiveLaunchesLoseNothing) {
  create_uri_buffer();
  ASSERT_TRUE(forward({"zentlow", "zentlow://first"}));
  // The second launch finds the first URI still waiting and waits for the poll.
  std::thread second([] { forward({"zentlow", "zentlow://second"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  poll_uri_buffer();
  second.join();
  poll_uri_buffer();
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: zentlow://first"));
  EXPECT_TRUE(debug_log_has("2:Zentlow received URI message: zentlow://second"));
}

TEST(OnlyInstance, HandlesUrisItselfAndKeepsTheLock) {
  EXPECT_FALSE(forward({"zentlow", "zentlow://assistant/open", "zentlow://assistant/focus"}));
  EXPECT_TRUE(debug_log_has("2:Zentlow launched with URI parameters: zentlow://assistant/open"));
  EXPECT_TRUE(debug_log_has("2:Zentlow launched with URI parameters: zentlow://assistant/focus"));
  EXPECT_TRUE(acquire_single_instance());
  // Another launch now sees a running instance.
  EXPECT_FALSE(make_instance_lock(instance_scope())->try_acquire());
}

TEST(OnlyInstance, RegionLeftByACrashedInstanceStartsEmpty) {
  std::unique_ptr<uri_slot> crashed = make_uri_slot(instance_scope());
  ASSERT_TRUE(crashed->create());
  crashed->access([](char* region) { std::strcpy(region, "zentlow://stale"); });
  create_uri_buffer();  // the next instance makes the same region anew
  poll_uri_buffer();
  EXPECT_EQ(received_count(), 0u);
  release_uri_buffer();
}

}  // namespace
}  // namespace zt
