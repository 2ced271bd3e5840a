#pragma once
// A focus manager over a scripted service under a manual clock, with helpers that build the
// service's answers.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "focus/focus_manager.h"
#include "support/manual_clock.h"

namespace zt::testing {

namespace api = ZIRudo::Network::API;

// 2023-11-14 22:13:20 UTC: the clock's start in every focus test.
constexpr std::int32_t test_epoch_seconds = 1'700'000'000;

struct block_list_call {
  bool focus;
  std::uint32_t duration;
  nlohmann::json options;
  bool end_focus;
  bool list_only;
  bool operator==(const block_list_call& other) const;
};
void PrintTo(const block_list_call& call, std::ostream* out);

// Answers with `answer`, or fails with a CurlError "offline" while `offline` is set. Notes
// each call, then runs `during_call` (if set) before answering.
class scripted_block_list_service final : public block_list_service {
 public:
  api::BlockListResult get_blocked_list(bool focus, std::uint32_t duration, const nlohmann::json& options,
                                        bool end_focus, bool list_only) override;
  std::vector<block_list_call> calls();

  // Set by the test while no background task runs.
  api::BlockListResult answer;
  bool offline = false;
  std::function<void()> during_call;

 private:
  std::mutex mutex_;
  std::vector<block_list_call> calls_;
};

api::BlockListResult block_lists(std::vector<std::string> block_list, std::vector<std::string> extended = {},
                                 bool block_apps = true, bool blocking_enabled = true);

api::UserGlobalState global_state(std::int32_t state_type, std::optional<std::int32_t> start,
                                  std::optional<std::int32_t> expiration, bool block_apps_sites = true,
                                  bool is_timer = false);

class focus_test : public ::testing::Test {
 protected:
  focus_test();

  // The service announces a blocking state (state 1) whose block lists are `lists`.
  void enter_service_blocking(api::BlockListResult lists);

  manual_clock clock_{seconds(test_epoch_seconds)};
  scoped_clock use_clock_{clock_};
  config& settings_ = config::instance();
  std::shared_ptr<scripted_block_list_service> service_ = std::make_shared<scripted_block_list_service>();
  FocusManager focus_{settings_, service_};
};

}  // namespace zt::testing
