/*
 * Plays a scenario as a desktop for the client. State such as the window in front, the idle span
 * and the display changes only through apply, which receives steps from the timeline, once
 * catch_up finds their time reached, or from show, retitle, go_away and set_display_off, which
 * stamp a step with the current time. Queries take mutex_ and call catch_up first, so the desktop
 * moves forward only when asked. Opened URLs, folders and sent key batches are recorded for
 * inspection, and browsers() hands out views that each refer back to this desktop.
 */
#include "simulated/simulated_desktop.h"

#include <algorithm>
#include <chrono>

#include "core/debug_log.h"
#include "simulated/simulated_accessibility.h"
#include "simulated/simulated_dde.h"
#include "simulated/simulated_grabber.h"
#include "simulated/simulated_keyboard.h"
#include "simulated/simulated_windows.h"

namespace zt {

simulated_desktop::simulated_desktop() : simulated_desktop(scenario{}) {}

simulated_desktop::simulated_desktop(scenario timeline)
    : started_(current_clock().monotonic_now()), timeline_(std::move(timeline)) {}

std::unique_ptr<grabber> simulated_desktop::create_grabber(config& settings) {
  return std::make_unique<simulated_grabber>(settings, *this, create_grabber_factory(settings));
}

double simulated_desktop::idle_seconds() {
  std::lock_guard<std::mutex> lock(mutex_);
  catch_up();
  // Away at 10 for 30 gives 15 at now 25, and 0 from 40 on; a window change at 20 cuts away_until_
  // to 20, so 25 then gives 0.
  return now_ >= away_from_ && now_ < away_until_ ? now_ - away_from_ : 0.0;
}

bool simulated_desktop::display_off() {
  std::lock_guard<std::mutex> lock(mutex_);
  catch_up();
  return display_off_;
}

bool simulated_desktop::open_url(const std::string& url) {
  // Logged before the lock is taken; the call never reports a failure.
  write_debug_log("[simulated desktop] opened " + url, log_level::always);
  std::lock_guard<std::mutex> lock(mutex_);
  opened_urls_.push_back(url);
  return true;
}

bool simulated_desktop::open_folder(const std::string& path) {
  write_debug_log("[simulated desktop] opened folder " + path, log_level::always);
  std::lock_guard<std::mutex> lock(mutex_);
  opened_folders_.push_back(path);
  return true;
}

std::vector<std::string> simulated_desktop::opened_urls() {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_urls_;
}

std::vector<std::string> simulated_desktop::opened_folders() {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_folders_;
}

browser_access simulated_desktop::browsers() {
  // Each view holds a reference to this desktop, so the desktop must outlive them all.
  return {std::make_shared<simulated_accessibility_tree>(*this), std::make_shared<simulated_window_tree>(*this),
          std::make_shared<simulated_dde_client>(*this), std::make_shared<simulated_keyboard>(*this)};
}

std::vector<std::vector<key_event>> simulated_desktop::sent_key_events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_key_events_;
}

void simulated_desktop::record_key_events(std::vector<key_event> batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  sent_key_events_.push_back(std::move(batch));
}

system_description simulated_desktop::machine() {
  std::lock_guard<std::mutex> lock(mutex_);
  return timeline_.machine;
}

void simulated_desktop::show(simulated_window window) {
  scenario_step step;
  step.foreground = std::move(window);
  apply_now(std::move(step));
}

void simulated_desktop::retitle(std::string title) {
  scenario_step step;
  step.title = std::move(title);
  apply_now(std::move(step));
}

void simulated_desktop::go_away(double seconds) {
  scenario_step step;
  step.away = seconds;
  apply_now(std::move(step));
}

void simulated_desktop::set_display_off(bool off) {
  scenario_step step;
  step.display_off = off;
  apply_now(std::move(step));
}

void simulated_desktop::set_machine(system_description machine) {
  std::lock_guard<std::mutex> lock(mutex_);
  timeline_.machine = std::move(machine);
}

void simulated_desktop::apply_now(scenario_step step) {
  std::lock_guard<std::mutex> lock(mutex_);
  catch_up();
  // The step's time is replaced with now, so go_away(30) called at 12 idles until 42.
  step.at = now_;
  apply(step);
}

void simulated_desktop::catch_up() {
  // The monotonic clock never goes back; the maximum only guards against a clock installed
  // after this desktop was made.
  now_ = std::max(now_, elapsed_seconds());
  // Time stops at `end`: later steps are never applied, and an idle span counts only up to `end`.
  if (timeline_.end) now_ = std::min(now_, *timeline_.end);
  // Steps apply in order, each once, since next_step_ only grows; several due steps apply in one
  // call, in file order.
  while (next_step_ < timeline_.steps.size() && timeline_.steps[next_step_].at <= now_) {
    apply(timeline_.steps[next_step_]);
    ++next_step_;
  }
}

void simulated_desktop::apply(const scenario_step& step) {
  if (step.foreground) {
    // The scenario's window is copied, then its browser parts are replaced by shown copies, so
    // each showing gets new handles and trees of its own.
    window_ = *step.foreground;
    window_.browser = shown(step.foreground->browser);
    // Ends an idle span that would run past this step; a span that already ended is left as it is.
    away_until_ = std::min(away_until_, step.at);  // a change of window is input
  }
  if (step.title) window_.title = *step.title;
  if (step.away) {
    // Replaces any idle span in progress; since foreground is applied first, a step with both
    // starts a fresh span after the window change.
    away_from_ = step.at;
    away_until_ = step.at + *step.away;
  }
  if (step.display_off) display_off_ = *step.display_off;
}

double simulated_desktop::elapsed_seconds() const {
  // Seconds on the installed clock, so under scaled_clock they run faster than real time.
  return std::chrono::duration<double>(current_clock().monotonic_now() - started_).count();
}

}  // namespace zt
