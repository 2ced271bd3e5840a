#pragma once
// The Assistant page's status line: keeps the configuration's status text in step with
// activation and pause, and tells when the page must be sent a new text.

#include <optional>
#include <string>

namespace zt {

class config;

class status_line {
 public:
  // One tick. Fills an empty status text, switches to the paused texts while paused and to
  // the was-paused text once afterwards. The text to send to the page when it changed and is
  // not empty.
  std::optional<std::string> update(config& settings, bool activated, bool paused);

 private:
  std::string last_text_;
  bool shows_pause_ = false;
};

}  // namespace zt
