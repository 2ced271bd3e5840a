/*
 * Test support for the focus tests. block_list_call records one call to the block-list service,
 * with equality and a printer for test messages. The scripted service records each call under a
 * mutex, runs an optional hook, and then throws a network error or returns its canned answer. The
 * builders fill in service results and global states. focus_test sets the site and log level and
 * can put the focus logic into a blocking session with given lists.
 */
#include "unit/focus/focus_fixture.h"

#include <ostream>
#include <utility>

#include "ZIRudo/network_exception.h"
#include "core/debug_log.h"

namespace zt::testing {

// Compares all five recorded arguments, so an expected call matches only when every argument
// matches.
bool block_list_call::operator==(const block_list_call& other) const {
  return focus == other.focus && duration == other.duration && options == other.options &&
         end_focus == other.end_focus && list_only == other.list_only;
}

// gtest finds this overload by argument-dependent lookup and uses it to print calls in failure
// messages; options are printed as JSON.
void PrintTo(const block_list_call& call, std::ostream* out) {
  *out << "{focus " << call.focus << ", duration " << call.duration << ", options " << call.options.dump()
       << ", end_focus " << call.end_focus << ", list_only " << call.list_only << "}";
}

api::BlockListResult scripted_block_list_service::get_blocked_list(bool focus, std::uint32_t duration,
                                                                   const nlohmann::json& options, bool end_focus,
                                                                   bool list_only) {
  {
    // The lock covers only the recording. It is released before the hook runs, so the hook can
    // call calls() without deadlocking on the non-recursive mutex.
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back({focus, duration, options, end_focus, list_only});
  }
  if (during_call) during_call();
  // An offline call is still recorded before the network error is thrown.
  if (offline) throw ZIRudo::Network::CurlError("offline");
  return answer;
}

std::vector<block_list_call> scripted_block_list_service::calls() {
  // Returns a copy taken under the lock, so the caller can read it while other threads keep adding
  // calls.
  std::lock_guard<std::mutex> guard(mutex_);
  return calls_;
}

api::BlockListResult block_lists(std::vector<std::string> block_list, std::vector<std::string> extended,
                                 bool block_apps, bool blocking_enabled) {
  api::BlockListResult result;
  result.blocking_enabled = blocking_enabled;
  result.block_apps = block_apps;
  result.block_list = std::move(block_list);
  result.extended_domain_list = std::move(extended);
  return result;
}

api::UserGlobalState global_state(std::int32_t state_type, std::optional<std::int32_t> start,
                                  std::optional<std::int32_t> expiration, bool block_apps_sites, bool is_timer) {
  api::UserGlobalState state;
  state.state_type = state_type;
  state.start_time_epoch = start;
  state.expiration = expiration;
  state.block_apps_sites = block_apps_sites;
  state.is_timer = is_timer;
  return state;
}

focus_test::focus_test() {
  settings_.url = "www.zentlow.com";
  settings_.debug_log_level = log_level::errors | log_level::user_interface | log_level::network |
                              log_level::url_capturing;
}

void focus_test::enter_service_blocking(api::BlockListResult lists) {
  // The answer is set before the state change, because the service is asked for lists while that
  // change is handled.
  service_->answer = std::move(lists);
  // Reports a global state of type 1 that starts at test_epoch_seconds and expires 3600 seconds
  // (one hour) later.
  ASSERT_TRUE(focus_.respondToUGS(global_state(1, test_epoch_seconds, test_epoch_seconds + 3600)));
  // Waits for background tasks, so any list fetch started by the state change has finished before
  // the test goes on.
  focus_.waitForBackgroundTasks();
}

}  // namespace zt::testing
