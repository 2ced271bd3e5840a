#include "simulated/simulated_desktop.h"

#include <algorithm>
#include <chrono>

#include "simulated/simulated_grabber.h"

namespace zt {

simulated_desktop::simulated_desktop() : simulated_desktop(scenario{}) {}

simulated_desktop::simulated_desktop(scenario timeline)
    : started_(current_clock().monotonic_now()), timeline_(std::move(timeline)) {}

std::unique_ptr<grabber> simulated_desktop::create_grabber(config& settings) {
  return std::make_unique<simulated_grabber>(settings, *this);
}

double simulated_desktop::idle_seconds() {
  std::lock_guard<std::mutex> lock(mutex_);
  catch_up();
  return now_ >= away_from_ && now_ < away_until_ ? now_ - away_from_ : 0.0;
}

bool simulated_desktop::display_off() {
  std::lock_guard<std::mutex> lock(mutex_);
  catch_up();
  return display_off_;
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
  step.at = now_;
  apply(step);
}

void simulated_desktop::catch_up() {
  // The monotonic clock never goes back; the maximum only guards against a clock installed
  // after this desktop was made.
  now_ = std::max(now_, elapsed_seconds());
  if (timeline_.end) now_ = std::min(now_, *timeline_.end);
  while (next_step_ < timeline_.steps.size() && timeline_.steps[next_step_].at <= now_) {
    apply(timeline_.steps[next_step_]);
    ++next_step_;
  }
}

void simulated_desktop::apply(const scenario_step& step) {
  if (step.foreground) {
    window_ = *step.foreground;
    away_until_ = std::min(away_until_, step.at);  // a change of window is input
  }
  if (step.title) window_.title = *step.title;
  if (step.away) {
    away_from_ = step.at;
    away_until_ = step.at + *step.away;
  }
  if (step.display_off) display_off_ = *step.display_off;
}

double simulated_desktop::elapsed_seconds() const {
  return std::chrono::duration<double>(current_clock().monotonic_now() - started_).count();
}

}  // namespace zt
