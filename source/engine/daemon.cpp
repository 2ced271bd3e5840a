/*
 * Runs the scanning, pushing and pulling loops on their own threads through one shared frame,
 * run_loop, with each loop supplying hooks for its work, its interval and its reaction to
 * failures. start runs the optional start steps, then spawns the three threads. stop_and_join
 * clears running_ and then asks every worker to stop and joins it. After that,
 * write_remaining_activity flushes what the scanner and the activities manager still hold. The
 * threads share the atomic running_ flag and the config fields they stamp with the last scan, push
 * and pull times, and push_mutex_ keeps a sign-out push from overlapping the loop's push.
 */
#include "engine/daemon.h"

#include <curl/curl.h>

#include <exception>
#include <iostream>

#include "capture/activities_manager.h"
#include "config/config.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "core/thread_id.h"
#include "ui/string_table.h"

namespace zt {
namespace {

// Each set follows worker_log_lines' field order: starting, thread id prefix, std::exception,
// unknown exception, limit reached, stopping.
const worker_log_lines scanning_lines{
    "[daemon:continuous_scanning] Thread starting ",
    "[daemon:continuous_scanning] Scanner thread id is: ",
    "[daemon:continuous_scanning] Caught std::exception: ",
    "[daemon:continuous_scanning] Caught unknown exception!",
    "daemon:continuous_scanning] Error count too high, stopping thread.",
    "[daemon::continuous_scanning] Thread stopping ",
};

const worker_log_lines pushing_lines{
    "[daemon::continuous_pushing] Thread starting ",
    "[daemon::continuous_pushing] Pusher thread id is: ",
    "[daemon:continuous_pushing] Caught std::exception: ",
    "[daemon:continuous_pushing] Caught unknown exception!",
    "daemon:continuous_pushing] Error count too high, stopping thread.",
    "[daemon:continuous_pushing] Thread stopping ",
};

const worker_log_lines pulling_lines{
    "[daemon:continuous_pulling] Thread starting ",
    "[daemon:continuous_pulling] Puller thread id is: ",
    "[daemon:continuous_pulling] Caught std::exception: ",
    "[daemon:continuous_pulling] Caught unknown exception!",
    "daemon:continuous_pulling] Error count too high, stopping thread.",
    "[daemon::continuous_pulling] Thread stopping ",
};

// The check below uses a strict greater-than, so the browser list is refreshed only once more than
// 21600 s have passed.
constexpr std::int64_t browser_support_refresh_seconds = 21600;  // six hours

}  // namespace

daemon::daemon(config& settings, std::shared_ptr<activities_manager> activities, std::unique_ptr<scan_work> scanner,
               std::unique_ptr<push_work> pusher, std::unique_ptr<pull_work> puller,
               daemon_start_steps start_steps)
    : config_(settings),
      activities_(std::move(activities)),
      scanner_(std::move(scanner)),
      pusher_(std::move(pusher)),
      puller_(std::move(puller)),
      start_steps_(std::move(start_steps)) {
  write_debug_log("[daemon::ctor] Creating new daemon instance", log_level::service);
  // libcurl's global init is not thread-safe, so it runs here, before start spawns any thread that
  // could use libcurl.
  curl_global_init(CURL_GLOBAL_ALL);
}

daemon::~daemon() {
  write_debug_log("[daemon::dtor] Destroying daemon instance", log_level::service);
  running_ = false;
  curl_global_cleanup();
}

void daemon::start() {
  // An empty step is skipped; a failed extension server is only logged and the loops start
  // regardless.
  if (start_steps_.prepare_assistant_page) start_steps_.prepare_assistant_page();
  if (start_steps_.start_extension_server && !start_steps_.start_extension_server()) {
    write_debug_log(
        "[websocket_server] Could not start the extension server at launch; it will be retried when a browser is "
        "scanned",
        log_level::errors | log_level::url_capturing);
  }
  // Each lambda captures this, so the daemon must outlive its threads; stop_and_join is what ends
  // them.
  scanning_.thread = std::thread([this] { continuous_scanning(); });
  write_debug_log("  Scanner Started", log_level::scan);
  pushing_.thread = std::thread([this] { continuous_pushing(); });
  write_debug_log("  Pusher Started", log_level::scan);
  pulling_.thread = std::thread([this] { continuous_pulling(); });
  write_debug_log("  Puller Started", log_level::scan);
}

void daemon::stop_and_join() {
  running_ = false;
  // Every worker is asked to stop before the first join, so no join holds back the stop request to
  // the others.
  for (worker* each : {&pulling_, &pushing_, &scanning_}) each->request_stop();
  for (worker* each : {&pulling_, &pushing_, &scanning_}) {
    // joinable is false when start never ran or the threads were already joined, so calling this
    // twice is harmless.
    if (each->thread.joinable()) each->thread.join();
  }
}

void daemon::write_remaining_activity() {
  try {
    // finish closes the open record first, so the current activity is among the lines written
    // next.
    scanner_->finish();
    if (!activities_->write_current_log_to_disk()) {
      // The failure was reported as kept for the next attempt; at exit there is none.
      const std::string lost =
          std::to_string(activities_->pending_lines()) + " activity lines could not be written before exit and are lost";
      write_debug_log("[daemon:write_remaining_activity] " + lost, log_level::errors);
      std::cerr << "zentlow: " << lost << "\n";
    }
  } catch (const std::exception& error) {
    write_debug_log(std::string("[daemon:write_remaining_activity] Could not write the activity log: ") + error.what(),
                    log_level::errors);
  }
}

// A success waits the interval and resets the failure count. A caught failure runs on_failure and
// retries at once, without waiting. running_ is checked only between iterations, so an iteration
// or wait already under way finishes first.
void daemon::run_loop(worker& self, const worker_log_lines& lines, const loop_hooks& hooks) {
  write_debug_log(lines.starting, log_level::scan);
  write_debug_log(lines.thread_id_prefix + std::to_string(platform::current_thread_id()) + "\n", log_level::scan);
  hooks.before_first();
  int failures = 0;
  while (running_) {
    try {
      hooks.iteration();
      // The wait sits inside the try, so an exception from interval() or from the wait counts as a
      // failure too.
      self.wait_for_interval(hooks.interval());
      failures = 0;
      continue;
    } catch (const std::exception& error) {
      write_debug_log(lines.caught_exception + std::string(error.what()), log_level::errors);
    } catch (...) {
      write_debug_log(lines.caught_unknown, log_level::errors);
    }
    hooks.on_failure();
    // With failure_limit 10, the eleventh consecutive failure gives up; any success in between
    // resets the count to zero.
    if (++failures > failure_limit) {
      hooks.on_give_up();
      write_debug_log(lines.limit_reached, log_level::errors);
      // Giving up returns without the stopping line; only limit_reached marks it.
      return;
    }
  }
  write_debug_log(lines.stopping, log_level::scan);
}

void daemon::continuous_scanning() {
  loop_hooks hooks;
  hooks.iteration = [this] {
    // The time is stamped before scanning, so it records the attempt even when scan throws.
    config_.last_scan_time = now();
    scanner_->scan();
  };
  hooks.interval = [this] { return config_.scan_interval.load(); };
  // The status is set on every failed scan, not only when the loop gives up.
  hooks.on_failure = [this] { config_.set_status(status_text("status_message_fatal_error"), 1); };
  // Scanning is the client's reason to run: once it gives up, the other loops wind down too.
  hooks.on_give_up = [this] { running_ = false; };
  run_loop(scanning_, scanning_lines, hooks);
}

void daemon::continuous_pushing() {
  loop_hooks hooks;
  // The initial wait happens before the loop starts, so the first push comes only after
  // push_initial_interval.
  hooks.before_first = [this] { pushing_.wait_for_interval(config_.push_initial_interval.load()); };
  hooks.iteration = [this] { push_now(); };
  hooks.interval = [this] { return config_.push_interval.load(); };
  run_loop(pushing_, pushing_lines, hooks);
}

void daemon::push_now() {
  std::lock_guard<std::mutex> guard(push_mutex_);
  pusher_->shove();
  // The time is stamped only after shove returns; a throwing push leaves the previous time.
  config_.last_push_time = now();
}

void daemon::continuous_pulling() {
  loop_hooks hooks;
  hooks.before_first = [this] {
    // Before the loop, the idle list and user global state are requested, and only then does the
    // initial wait begin.
    puller_->update_idle_activity_list();
    puller_->pull_and_queue_user_global_state();
    pulling_.wait_for_interval(config_.pull_initial_interval.load());
  };
  // The flag lives on this thread's stack, and run_loop returns before this frame ends, so the
  // reference the lambda captures stays valid.
  bool initial_config_pulled = false;
  hooks.iteration = [this, &initial_config_pulled] { pull_iteration(initial_config_pulled); };
  hooks.interval = [this] { return config_.pull_interval.load(); };
  run_loop(pulling_, pulling_lines, hooks);
}

void daemon::pull_iteration(bool& initial_config_pulled) {
  if (config_.is_activated()) {
    if (!initial_config_pulled) {
      write_debug_log("[daemon] getting initial config ", log_level::network);
      // The flag is set only after pull_config returns, so a throw leaves it false and the next
      // iteration tries the config again.
      puller_->pull_config();
      initial_config_pulled = true;
    }
    const time_point current = now();
    // Example: with the last browser pull seven hours ago, the difference is 25200 s, which is
    // over 21600, so the list is refreshed; at exactly six hours it is not.
    if (whole_seconds(current - config_.last_browser_support_pull_time.load()) > browser_support_refresh_seconds) {
      write_debug_log("[daemon] It has been more than 6 hours since the last browser_support pull. Re-pulling",
                      log_level::network);
      puller_->update_browser_support();
      config_.last_browser_support_pull_time = current;
    }
    puller_->pull_messages();
  }
  // The time is stamped even when the client is not activated and nothing was pulled.
  config_.last_pull_time = now();
}

}  // namespace zt
