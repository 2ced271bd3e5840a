/*
 * Keeps the focus session's state under one mutex: its state code, timer flag, start and end
 * times, and the applications and sites to block. The service's global state arrives through
 * respondToUGS, local sessions begin with startSession and end with stopSession, and background
 * tasks fetch block lists from block_list_service and install them when they return.
 * shouldBlockApp and shouldBlockURL read that state, and the URL check copies the lists out under
 * the lock before matching. The destructor waits for the background tasks, which use this object.
 */
#include "focus/focus_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "capture/web_address_rules.h"
#include "config/config.h"
#include "core/ascii_case.h"
#include "core/clock.h"
#include "core/debug_log.h"
#include "engine/network_failures.h"
#include "ui/web_page_addresses.h"

namespace zt {
namespace {

namespace api = ZIRudo::Network::API;

// Extended-domain entries with this text stand for no site of their own.
constexpr const char* unlisted_domain = "unlisted";

void trace_url(const std::string& message) { write_debug_log(message, log_level::url_capturing); }

// Example: 100 becomes 100 * ticks_per_second ticks; the cast comes first, so the product is not
// computed in 32-bit arithmetic.
time_point from_epoch_seconds(std::int32_t epoch_seconds) {
  return static_cast<time_point>(epoch_seconds) * ticks_per_second;
}

// The service counts sessions in whole minutes.
std::uint32_t whole_minutes(std::int64_t seconds_to_focus) {
  // Example: 150 seconds gives 2 minutes, and -90 gives -1, which the clamp raises to 0.
  const std::int64_t minutes = seconds_to_focus / 60;
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(minutes, 0, std::numeric_limits<std::uint32_t>::max()));
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The last extended domain that matches the address, each match narrowing the text the next
// entry is looked for in.
std::optional<std::string> extended_site(const std::vector<std::string>& extended_domains, const std::string& url,
                                         const std::string& lower_url) {
  std::string text_under_test = lower_url;
  std::optional<std::string> site;
  for (const std::string& entry : extended_domains) {
    // The unlisted placeholder is skipped, so it can never become the site.
    if (entry == unlisted_domain) continue;
    if (contains(text_under_test, entry) || contains(url, entry)) {
      text_under_test = entry;
      site = entry;
    }
  }
  return site;
}

bool same_site(const std::string& entry, const std::string& site) {
  return entry == site || entry == "www." + site || site == "www." + entry;
}

}  // namespace

FocusManager::FocusManager(config& settings, std::shared_ptr<block_list_service> service)
    : config_(settings), service_(std::move(service)) {}

// The background tasks capture this, so they must finish before the members are destroyed.
FocusManager::~FocusManager() { waitForBackgroundTasks(); }

bool FocusManager::isBlockingState(std::int32_t state) {
  return state == state_focus_session || state == state_service_blocking;
}

FocusManager& FocusManager::instance() {
  // Lives until the process exits, like the configuration it reads.
  static FocusManager* const manager =
      new FocusManager(config::instance(), std::make_shared<network_block_list_service>());
  return *manager;
}

bool FocusManager::respondToUGS(const api::UserGlobalState& ugs) {
  write_debug_log("[FocusManager::respondToUGS] state = " + std::to_string(ugs.state_type),
                  log_level::user_interface);
  {
    // is_timer is taken from every state, including the ones this manager otherwise ignores.
    std::lock_guard<std::mutex> guard(lock_);
    is_timer_ = ugs.is_timer;
  }
  // Idle clears the lists, the state and the times. block_apps_ stays set, but shouldBlockApp also
  // checks the state, so nothing is blocked.
  if (ugs.state_type == state_idle) {
    std::lock_guard<std::mutex> guard(lock_);
    block_list_.clear();
    extended_domain_list_.clear();
    state_ = state_idle;
    start_time_.reset();
    end_time_.reset();
    return true;
  }
  // States other than idle and the two blocking ones are accepted, and nothing else changes.
  if (!isBlockingState(ugs.state_type)) return true;
  // A blocking state that lacks either time is refused with false, and the previous state stays in
  // place.
  if (!ugs.start_time_epoch || !ugs.expiration) {
    write_debug_log("[FocusManager::respondToUGS] rejected state " + std::to_string(ugs.state_type) +
                        ": an active state needs both start_time_epoch and expiration",
                    log_level::user_interface | log_level::errors);
    return false;
  }
  write_debug_log("[FocusManager::respondToUGS] startTimestamp: " + std::to_string(*ugs.start_time_epoch) +
                      " endTimestamp: " + std::to_string(*ugs.expiration),
                  log_level::user_interface);
  {
    std::lock_guard<std::mutex> guard(lock_);
    state_ = ugs.state_type;
    start_time_ = from_epoch_seconds(*ugs.start_time_epoch);
    end_time_ = from_epoch_seconds(*ugs.expiration);
  }
  // The fetch runs on refresh_task_, so the old lists may still be in place when this returns
  // true.
  if (ugs.block_apps_sites) {
    refreshBlockList();
  } else {
    clearBlocking();
  }
  return true;
}

void FocusManager::startSession(std::int64_t seconds_to_focus, const nlohmann::json& options,
                                session_started on_started) {
  write_debug_log("[FocusManager::startSession] seconds_to_focus: " + std::to_string(seconds_to_focus),
                  log_level::user_interface);
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The local times start the session at once; startSessionFor replaces them with the service's
    // times when it gets both.
    const time_point started = now();
    start_time_ = started;
    end_time_ = started + seconds(seconds_to_focus);
    if (options.is_object()) {
      const auto timer = options.find("is_timer");
      // Only the strings "true" and "false" change the flag; a JSON boolean or any other value
      // leaves it as it was.
      if (timer != options.end() && timer->is_string()) {
        if (*timer == "true") is_timer_ = true;
        if (*timer == "false") is_timer_ = false;
      }
    }
    state_ = state_focus_session;
  }
  // The callback and the options are captured by value, because the task may outlive this call.
  start_task_.start([this, seconds_to_focus, options, on_started = std::move(on_started)] {
    startSessionFor(seconds_to_focus, options, on_started);
  });
}

void FocusManager::startSessionFor(std::int64_t seconds_to_focus, const nlohmann::json& options,
                                   const session_started& on_started) {
  const auto result = fetch_or_log("[FocusManager::startSessionFor]", [&] {
    // Minutes are truncated, so a 90-second session is asked for as 1 minute.
    return service_->get_blocked_list(true, whole_minutes(seconds_to_focus), options, false, false);
  });
  if (!result) return;
  // The lists are installed only when the service reports blocking as enabled; otherwise the
  // previous lists stay.
  if (result->blocking_enabled) installLists(*result);
  const api::UserGlobalState& started = result->user_global_state;
  // Without the service's times the locally set ones stay.
  if (!started.start_time_epoch || !started.expiration) return;
  // on_started runs before the lock is taken, so it can call back into this manager without
  // deadlocking on the non-recursive mutex.
  if (on_started) on_started(started);
  std::lock_guard<std::mutex> guard(lock_);
  start_time_ = from_epoch_seconds(*started.start_time_epoch);
  end_time_ = from_epoch_seconds(*started.expiration);
  is_timer_ = started.is_timer;
}

void FocusManager::stopSession() {
  write_debug_log("[FocusManager::stopSession()]", log_level::network);
  // The service call runs in the background, while the local state below is cleared at once
  // without waiting for it.
  stop_task_.start([this] {
    const auto result = fetch_or_log("[FocusManager::stopSession()]", [this] {
      return service_->get_blocked_list(false, 0, nlohmann::json(), true, false);
    });
    if (result && !result->blocking_enabled) {
      write_debug_log("[FocusManager::stopSession()] stopFocusSession() returned false",
                      log_level::network | log_level::errors);
    }
  });
  std::lock_guard<std::mutex> guard(lock_);
  block_apps_ = false;
  state_ = state_idle;
  block_list_.clear();
  extended_domain_list_.clear();
  start_time_.reset();
  end_time_.reset();
}

void FocusManager::refreshBlockList() {
  write_debug_log("[FocusManager::refreshBlockList()]", log_level::network);
  refresh_task_.start([this] {
    const auto result = fetch_or_log("[FocusManager::refreshBlockList]", [this] {
      return service_->get_blocked_list(false, 0, nlohmann::json(), false, true);
    });
    // When the fetch gives nothing, the current lists stay.
    if (result) installLists(*result);
  });
}

// The state and the times are kept; with the lists and the application flag gone, shouldBlockURL
// and shouldBlockApp find no match.
void FocusManager::clearBlocking() {
  std::lock_guard<std::mutex> guard(lock_);
  block_apps_ = false;
  block_list_.clear();
  extended_domain_list_.clear();
}

void FocusManager::installLists(const api::BlockListResult& result) {
  std::lock_guard<std::mutex> guard(lock_);
  block_apps_ = result.block_apps;
  block_list_ = result.block_list;
  extended_domain_list_ = result.extended_domain_list;
}

bool FocusManager::shouldBlockApp(const std::string& application_name) {
  std::lock_guard<std::mutex> guard(lock_);
  // Both a blocking state and the block_apps flag are needed, and names must match exactly, case
  // included.
  if (!isBlockingState(state_) || !block_apps_) return false;
  return std::find(block_list_.begin(), block_list_.end(), application_name) != block_list_.end();
}

bool FocusManager::shouldBlockURL(const std::string& url, std::string& redirect_url) {
  // Copies are taken under the lock, so matching, logging and get_domain run without holding it.
  std::vector<std::string> block_list;
  std::vector<std::string> extended_domains;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!isBlockingState(state_)) return false;
    block_list = block_list_;
    extended_domains = extended_domain_list_;
  }
  // Cleared only after the state check, so in a state that does not block, redirect_url comes back
  // untouched.
  redirect_url.clear();
  const std::string lower_url = ascii_lower(url);
  const std::string own_domain = ascii_lower(config_.url.get());
  trace_url("[FocusManager::shouldBlockURL] block list size = " + std::to_string(block_list.size()));
  trace_url("[FocusManager::shouldBlockURL] searching for " + own_domain + " in lower_url: " + lower_url);
  // An unset web host would otherwise occur in every address and allow them all.
  if (!own_domain.empty() && contains(lower_url, own_domain)) return false;
  if (contains(lower_url, "//newtab") || contains(lower_url, ":newtab")) return false;

  const std::optional<std::string> extended = extended_site(extended_domains, url, lower_url);
  // Without an extended-domain match the site is get_domain of the lowered address; an extended
  // match takes its place.
  const std::string site = extended ? *extended : get_domain(lower_url, true);
  trace_url("[FocusManager::shouldBlockURL] searching block list for url = " + site);
  const auto match = std::find_if(block_list.begin(), block_list.end(),
                                  [&](const std::string& entry) { return same_site(entry, site); });
  if (match == block_list.end()) return false;
  trace_url("[FocusManager::shouldBlockURL] found match = " + *match);
  trace_url("[FocusManager::shouldBlockURL] found match = " + site);
  trace_url("[FocusManager::shouldBlockURL] active_domain is: " + get_domain(url, false));
  redirect_url = blocked_url_page_url(config_.url.get(), url);
  trace_url("[FocusManager::shouldBlockURL] redirect_url: " + redirect_url);
  return true;
}

std::int64_t FocusManager::secondsLeft() {
  std::lock_guard<std::mutex> guard(lock_);
  // With no end time, as when idle or stopped, the result is 0.
  if (!end_time_) return 0;
  return whole_seconds(*end_time_ - now());
}

bool FocusManager::isInStateOne() {
  std::lock_guard<std::mutex> guard(lock_);
  return state_ == state_service_blocking;
}

std::vector<std::string> FocusManager::blockList() {
  std::lock_guard<std::mutex> guard(lock_);
  return block_list_;
}

FocusManager::session FocusManager::currentSession() {
  std::lock_guard<std::mutex> guard(lock_);
  // A snapshot copied under the lock, so the caller can read it while the state goes on changing.
  return session{state_, is_timer_, block_apps_, start_time_, end_time_, block_list_, extended_domain_list_};
}

void FocusManager::replaceBlockList(std::vector<std::string> list) {
  std::lock_guard<std::mutex> guard(lock_);
  block_list_ = std::move(list);
}

void FocusManager::waitForBackgroundTasks() {
  start_task_.wait();
  stop_task_.wait();
  refresh_task_.wait();
}

}  // namespace zt
