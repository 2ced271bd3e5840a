#pragma once
// The headless UI over a scripted focus manager and recording services, under a manual clock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/console_ui.h"
#include "unit/focus/focus_fixture.h"

namespace zt::testing {

struct page_request {
  std::string data_key;
  std::string path;
  nlohmann::json params;
};

// What the UI asked of its services. Written by the main thread, and by the page-request
// task while a test waits for it.
struct service_calls {
  int global_state_pulls = 0;
  int shoves = 0;
  int page_refreshes = 0;
  int page_resets = 0;
  int updates = 0;
  int release_channel_updates = 0;
  int update_checks = 0;
  std::vector<page_request> page_requests;
};

class ui_test : public focus_test {
 protected:
  ui_test();

  // The page has loaded: every tick now runs all its steps.
  void make_ready();
  // `count` ticks, the clock moving 250 ms after each.
  void tick(int count = 1);
  // As many ticks as a full event queue needs (one event per tick).
  void drain();
  // The scripts the page received since the last call.
  std::vector<std::string> new_scripts();
  std::vector<std::string> new_alerts();
  void page_event(const nlohmann::json& message);

  std::int64_t idle_seconds_ = 0;
  bool page_refresh_succeeds_ = true;
  // Run by the update-check service; may call the offer.
  std::function<void(const std::function<void()>& offer)> update_check_;
  std::function<nlohmann::json(const nlohmann::json& params)> page_answer_ = [](const nlohmann::json&) {
    return nlohmann::json{{"ok", true}};
  };
  service_calls calls_;
  console_ui ui_{settings_, focus_, recording_services()};

 private:
  ui_services recording_services();

  std::size_t scripts_seen_ = 0;
  std::size_t alerts_seen_ = 0;
};

}  // namespace zt::testing
