#pragma once
// The live diagnostics of the help window: which of its scan fields to rewrite on a UI tick,
// and with what. While the program's own window is in front the fields keep showing the
// application the user was in before, which is the one being diagnosed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zt {

class config;

enum class scan_field {
  debug_log_location,
  idle_time,
  os_user,
  machine_name,
  application_name,
  version,
  window_title,
  extended_info,
  url_source,
  ssl_status,
};

struct scan_field_text {
  scan_field field;
  std::string text;
  bool operator==(const scan_field_text& other) const { return field == other.field && text == other.text; }
};

class scan_field_refresh {
 public:
  // Every this many refreshes the connection test runs.
  static constexpr int connection_test_period = 10;

  // `connection_test` gives the text of the SSL status field; it may block for seconds.
  explicit scan_field_refresh(std::function<std::string()> connection_test);

  // One refresh while the window is visible, from the scanner's latest sample in `settings`;
  // `idle_seconds` is the user's idle time. The fields to write.
  std::vector<scan_field_text> refresh(const config& settings, std::int64_t idle_seconds);

 private:
  std::function<std::string()> connection_test_;
  bool first_refresh_ = true;
  int calls_since_test_ = 0;
  std::string shown_process_name_;
  std::string shown_window_title_;
  std::string shown_extended_info_;
};

// Whether a sampled process name is this program (names compare without regard to case).
bool is_own_application(const std::string& process_name);

}  // namespace zt
