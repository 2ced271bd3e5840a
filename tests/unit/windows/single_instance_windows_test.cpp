/*
 * Tests the single-instance lock and the URI slot through their factories. Exclusion is checked
 * within one process, then against a child run of this same test program that holds the lock until
 * it is killed. The slot tests pass a URI through a region named by instance_scope() and check how
 * long that region lives.
 */
#include "lifecycle/single_instance.h"
#include "lifecycle/uri_handoff.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/eventually.h"
#include "windows/unique_handle.h"
#include "windows/wide_text.h"

namespace zt {
namespace {


// Reads at most uri_slot::size characters, so a region with no terminating zero still gives a
// bounded string.
std::string text_in(uri_slot& slot) {
  std::string text;
  slot.access([&](char* region) { text.assign(region, strnlen(region, uri_slot::size)); });
  return text;
}

void put(uri_slot& slot, const std::string& text) {
  // Copies the terminating zero too, so text_in stops right after the new text.
  slot.access([&](char* region) { std::memcpy(region, text.c_str(), text.size() + 1); });
}

TEST(WindowsSingleInstance, TheLockExcludesASecondHolderUntilTheFirstLetsGo) {
  std::unique_ptr<instance_lock> first = make_instance_lock();
  ASSERT_TRUE(first->try_acquire());
  // The holder may ask again; only another lock object is refused, even one in the same process.
  EXPECT_TRUE(first->try_acquire()) << "the holder asks again";
  std::unique_ptr<instance_lock> second = make_instance_lock();
  EXPECT_FALSE(second->try_acquire());
  // The temporary lock is dropped at once, which is also how lock_is_free checks without keeping
  // the lock.
  EXPECT_FALSE(make_instance_lock()->try_acquire());
  first.reset();
  EXPECT_TRUE(second->try_acquire());
}

// Run only as the holder process of the next test: takes the lock and keeps it until it is
// ended, or for half a minute at the most.
TEST(WindowsSingleInstanceHolder, DISABLED_HoldsTheLockUntilEnded) {
  std::unique_ptr<instance_lock> lock = make_instance_lock();
  // The test that started this process may be looking at the name for a moment.
  ASSERT_TRUE(testing::eventually([&] { return lock->try_acquire(); }));
  std::this_thread::sleep_for(std::chrono::seconds(30));
}

TEST(WindowsSingleInstance, AHolderThatIsKilledLeavesTheLockFree) {
  // Reruns this test program with only the disabled holder test; argv[0] is quoted in case its
  // path has blanks.
  std::wstring command_line = L"\"" + to_wide(::testing::internal::GetArgvs()[0]) +
                              L"\" --gtest_also_run_disabled_tests "
                              L"--gtest_filter=WindowsSingleInstanceHolder.DISABLED_HoldsTheLockUntilEnded";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &started))
      << GetLastError();
  const unique_handle holder(started.hProcess);
  const unique_handle holder_thread(started.hThread);
  const auto lock_is_free = [] { return make_instance_lock()->try_acquire(); };
  // Waits up to 20 seconds for the child to take the lock.
  EXPECT_TRUE(testing::eventually([&] { return !lock_is_free(); }, std::chrono::seconds(20)));
  // The child is killed during its 30-second sleep, so it never lets go itself; the lock must come
  // free from its death alone.
  TerminateProcess(holder.get(), 1);
  EXPECT_TRUE(testing::eventually(lock_is_free));
}

TEST(WindowsSingleInstance, SlotCarriesAUriFromAnOpenerToTheCreator) {
  const std::string scope = instance_scope();
  std::unique_ptr<uri_slot> running = make_uri_slot(scope);
  ASSERT_TRUE(running->create());
  EXPECT_EQ(text_in(*running), "");

  std::unique_ptr<uri_slot> launch = make_uri_slot(scope);
  ASSERT_TRUE(launch->open());
  EXPECT_TRUE(launch->is_mapped());
  put(*launch, "zentlow://assistant/focus");
  // Releasing unmaps only the opener's view; the creator's view still holds the text.
  launch->release();
  EXPECT_FALSE(launch->is_mapped());

  EXPECT_EQ(text_in(*running), "zentlow://assistant/focus");
}

TEST(WindowsSingleInstance, SlotIsGoneOnceTheCreatorReleasesIt) {
  const std::string scope = instance_scope();
  std::unique_ptr<uri_slot> running = make_uri_slot(scope);
  ASSERT_TRUE(running->create());
  running->release();
  EXPECT_FALSE(running->is_mapped());
  EXPECT_FALSE(make_uri_slot(scope)->open());
}

// A launch still holding the region open keeps its URI alive; the next creator starts empty.
TEST(WindowsSingleInstance, CreatingEmptiesWhatALaunchLeftBehind) {
  const std::string scope = instance_scope();
  std::unique_ptr<uri_slot> crashed = make_uri_slot(scope);
  ASSERT_TRUE(crashed->create());
  std::unique_ptr<uri_slot> launch = make_uri_slot(scope);
  ASSERT_TRUE(launch->open());
  put(*launch, "zentlow://assistant/open");
  // launch keeps its view until the test ends, so the region and its URI still exist when next
  // creates it.
  crashed.reset();

  std::unique_ptr<uri_slot> next = make_uri_slot(scope);
  ASSERT_TRUE(next->create());
  EXPECT_EQ(text_in(*next), "");
}

}  // namespace
}  // namespace zt
