/*
 * Decides per tick which help-window fields to rewrite. The idle time is written every tick; the
 * sample fields only on the first tick or when another application's sample differs from the one
 * last shown; the URL source unless the program itself is in front; the SSL status every tenth
 * call, from the injected test. The last shown sample is kept so unchanged fields are not
 * rewritten.
 */
#include "ui/scan_field_refresh.h"

#include <utility>

#include "config/config.h"
#include "core/ascii_case.h"
#include "core/paths.h"
#include "ui/help_info.h"

namespace zt {

bool is_own_application(const std::string& process_name) {
  const std::string name = ascii_lower(process_name);
  // Matching is on the lowered name, so any letter case of the three forms matches.
  return name == "zentlow" || name == "zentlow.exe" || name == "zentlow.app";
}

scan_field_refresh::scan_field_refresh(std::function<std::string()> connection_test)
    : connection_test_(std::move(connection_test)) {}

std::vector<scan_field_text> scan_field_refresh::refresh(const config& settings, std::int64_t idle_seconds) {
  const current_activity sample = settings.activity.get();
  const bool own_application = is_own_application(sample.process_name);
  // The application counts too: with window titles off, two applications can share a title.
  const bool sample_changed = sample.process_name != shown_process_name_ ||
                              sample.window_title != shown_window_title_ ||
                              sample.extended_info != shown_extended_info_;
  // The first refresh shows whatever is sampled, even the program itself; after that the program's
  // own samples never replace the shown one.
  const bool show_sample = first_refresh_ || (!own_application && sample_changed);

  std::vector<scan_field_text> writes{{scan_field::idle_time, std::to_string(idle_seconds)}};
  if (show_sample) {
    const system_description system = settings.system.get();
    writes.insert(writes.end(), {{scan_field::debug_log_location, debug_log_path()},
                                 {scan_field::os_user, system.user_name},
                                 {scan_field::machine_name, system.computer_name},
                                 {scan_field::application_name, sample.process_name},
                                 {scan_field::version, sample.version},
                                 {scan_field::window_title, sample.window_title},
                                 {scan_field::extended_info, sample.extended_info}});
    shown_process_name_ = sample.process_name;
    shown_window_title_ = sample.window_title;
    shown_extended_info_ = sample.extended_info;
  }
  if (first_refresh_ || !own_application) {
    writes.push_back({scan_field::url_source, url_source_text(settings.last_browser_seen.get())});
  }
  first_refresh_ = false;

  // The counter starts at 0, so the test runs on the 10th, 20th and later multiples of ten, never
  // on the first call.
  if (++calls_since_test_ == connection_test_period) {
    calls_since_test_ = 0;
    writes.push_back({scan_field::ssl_status, connection_test_()});
  }
  return writes;
}

}  // namespace zt
