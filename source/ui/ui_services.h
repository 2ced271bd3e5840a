#pragma once
// What the user interface asks of the rest of the program: the puller, the pusher, the page
// cache, the updater and the network. Supplied by the program's wiring, or by tests. An empty
// function is logged as missing and skipped.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace zt {

struct ui_services {
  // Fetches the user global state and queues it as a UI event. Any thread.
  std::function<void()> pull_and_queue_user_global_state;
  // One push cycle now (sign-out delivers what was recorded before the keys go).
  std::function<void()> shove;
  // The Assistant page cache: a fresh download (false on failure), or the built-in page.
  std::function<bool()> refresh_page_cache;
  std::function<void()> reset_page_cache;
  // The update on the selected channel; the update on the release channel.
  std::function<void()> get_update;
  std::function<void()> update_from_release_channel;
  // The weekly update check; calls `offer` when a newer client is released.
  std::function<void(const std::function<void()>& offer)> check_for_updates;
  // The Assistant page's post to the service's web host, answered with the service's JSON.
  // Raises the ZIRudo::Network exceptions. Any thread.
  std::function<nlohmann::json(const std::string& data_key, const std::string& path, const nlohmann::json& params)>
      post_page_request;
  // The user's idle time in whole seconds.
  std::function<std::int64_t()> idle_seconds;
  // The help window's HTTPS check of the service's web host; may block for seconds.
  std::function<std::string()> connection_test;
  // Uploads the debug log for support; true when the service received it.
  std::function<bool()> send_debug_log;
};

// Runs `service` when it is part of this build.
inline void call_service(const std::function<void()>& service) {
  if (service) service();
}

// The services of this process (the daemon's workers, the network, the desktop).
ui_services process_ui_services();

}  // namespace zt
