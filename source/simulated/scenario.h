#pragma once
// A scenario: the timeline that drives the simulated desktop, read from JSON (the format is
// described in README.md beside this file).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config.h"
#include "simulated/simulated_browser.h"

namespace zt {

// The window in front, as the desktop shows it.
struct simulated_window {
  std::int64_t pid = 0;  // 0: no window is in front
  std::string process;   // executable file name; empty when it cannot be read
  std::string path;
  std::string version;  // empty: the program carries no version
  std::string title;
  std::string owner_title;      // the window this one belongs to
  bool owner_disabled = false;  // set while this window is a modal dialog of its owner
  simulated_browser_parts browser;
};

struct scenario_step {
  double at = 0;                               // seconds since the desktop started
  std::optional<simulated_window> foreground;  // a new window in front; counts as input
  std::optional<std::string> title;            // the window in front retitles itself; no input
  std::optional<double> away;                  // seconds without input from `at` on
  std::optional<bool> display_off;
};

struct scenario {
  system_description machine;
  std::vector<scenario_step> steps;  // in time order
  std::optional<double> end;         // from then on the desktop stays as it is
  double time_scale = 1;             // simulated seconds per real second
};

// A scenario that cannot be used; the message names the fault and where it is.
class scenario_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Both throw scenario_error.
scenario parse_scenario(const std::string& json_text);
scenario load_scenario(const std::string& path);

}  // namespace zt
