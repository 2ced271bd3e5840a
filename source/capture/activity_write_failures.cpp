#include "capture/activity_write_failures.h"

#include <iostream>

#include "core/debug_log.h"

namespace zt {
namespace {

const std::string log_tag = "[logger:write_current_log_to_disk] ";

// The debug log may live on the same broken disk, so these lines go to standard error too.
void tell(const std::string& message) {
  write_debug_log(log_tag + message, log_level::errors);
  std::cerr << "zentlow: " << message << std::endl;
}

std::string without_line_end(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

activity_write_failures::activity_write_failures(config& settings) : settings_(settings) {}

void activity_write_failures::failed(const std::string& reason, std::size_t kept_lines) {
  const std::string message = "Could not write an activity file: " + reason + "; " + std::to_string(kept_lines) +
                              (kept_lines == 1 ? " line stays" : " lines stay") + " in memory until a write succeeds";
  const bool streak_begins = !failing_;
  failing_ = true;
  if (streak_begins) {
    tell(message);
  } else {
    write_debug_log(log_tag + message, log_level::errors);
  }
  status_shown_ =
      "Activity records cannot be saved (" + reason + "). They are kept and saved when writing works again.";
  settings_.status.update([&](status_message& status) {
    if (streak_begins) status_before_ = status;
    status = status_message{status_shown_, 1};
  });
}

void activity_write_failures::dropped(std::size_t count, const std::string& first, const std::string& last) {
  tell("Dropped the oldest " + std::to_string(count) + " activity lines, which could not be written, from \"" +
       without_line_end(first) + "\" to \"" + without_line_end(last) + "\"");
}

void activity_write_failures::succeeded() {
  if (!failing_) return;
  failing_ = false;
  tell("Activity files can be written again");
  // Only a status that still says so is taken back; a newer one stays.
  settings_.status.update([&](status_message& status) {
    if (status.text == status_shown_ && status.is_error == 1) status = status_before_;
  });
}

}  // namespace zt
