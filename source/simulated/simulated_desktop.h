#pragma once
// A desktop whose window in front, idle time, display and machine follow a scenario over the
// seconds since the desktop was made (on the current clock), or are set by tests directly.
// Direct changes take effect at the current moment, like a scenario step at that second.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture/desktop.h"
#include "core/clock.h"
#include "simulated/scenario.h"

namespace zt {

class simulated_desktop final : public desktop {
 public:
  // Nothing in front, never idle, an anonymous machine.
  simulated_desktop();
  explicit simulated_desktop(scenario timeline);

  std::unique_ptr<grabber> create_grabber(config& settings) override;
  double idle_seconds() override;
  bool display_off() override;
  // Records the address or folder (see opened_urls, opened_folders) and logs it.
  bool open_url(const std::string& url) override;
  bool open_folder(const std::string& path) override;

  // Hands the window in front now to `read` and returns what it returns.
  template <class Read>
  auto read_foreground(Read read) {
    std::lock_guard<std::mutex> lock(mutex_);
    catch_up();
    return read(static_cast<const simulated_window&>(window_));
  }
  // Hands the window in front now to `use`, which may change it, and returns what it returns.
  // The browser adapters work through this and read_foreground: the desktop's lock guards
  // their elements and windows too.
  template <class Use>
  auto use_foreground(Use use) {
    std::lock_guard<std::mutex> lock(mutex_);
    catch_up();
    return use(window_);
  }
  system_description machine();
  std::vector<std::string> opened_urls();
  std::vector<std::string> opened_folders();

  // The ways into the window in front for reading its address (README.md). Public here so
  // that tests can use them.
  browser_access browsers() override;
  // Each batch of key events sent to the keyboard of browsers(), oldest first.
  std::vector<std::vector<key_event>> sent_key_events();
  void record_key_events(std::vector<key_event> batch);

  // Direct control, as of now.
  void show(simulated_window window);  // counts as input
  void retitle(std::string title);     // the window in front changes its own title; no input
  void go_away(double seconds);        // no input for that long
  void set_display_off(bool off);
  void set_machine(system_description machine);

 private:
  // Applies the scenario's steps up to the current second. Call with the mutex held.
  void catch_up();
  void apply(const scenario_step& step);
  // Applies `step` at the current second, as a step of the scenario would be.
  void apply_now(scenario_step step);
  double elapsed_seconds() const;

  std::mutex mutex_;
  const clock::monotonic_point started_;
  scenario timeline_;
  std::size_t next_step_ = 0;
  double now_ = 0;  // seconds since start, as of the last catch_up
  simulated_window window_;
  // No input in [away_from_, away_until_).
  double away_from_ = 0;
  double away_until_ = 0;
  bool display_off_ = false;
  std::vector<std::string> opened_urls_;
  std::vector<std::string> opened_folders_;
  std::vector<std::vector<key_event>> sent_key_events_;
};

}  // namespace zt
