#pragma once
// Turns the once-a-second samples of the foreground activity into activity records: each scan
// decides whether the open record still describes what the user does, completes it when the
// focus moved, the user went idle, recording was paused or switched off, or it grew too long,
// and starts the next one.

#include <memory>
#include <string>

#include "capture/activity_entry.h"
#include "capture/application_blocker.h"
#include "capture/extended_info_source.h"
#include "capture/grabber.h"
#include "core/time_utils.h"
#include "engine/daemon_work.h"

namespace zt {

class activities_manager;
class config;
class desktop;
struct current_activity;
struct system_description;

// The web-capture and focus decisions the scanner consults.
struct scanner_seams {
  // Null: the probe reads the web address.
  std::shared_ptr<extended_info_source> extended_info;
  std::shared_ptr<application_blocker> blocker = std::make_shared<null_application_blocker>();
};

class scanner final : public scan_work {
 public:
  // A record open this long is written and continued.
  static constexpr duration longest_record = seconds(14400);
  // A gap this long between two scans means the computer slept or the clock jumped.
  static constexpr duration skew_limit = seconds(30);
  // Longer extended info is cut.
  static constexpr std::size_t extended_info_limit = 4096;
  // Failed extended-info reads that are retried, over the scanner's whole life.
  static constexpr int extended_info_retry_limit = 10;

  // Creates the probe and fills the configuration's system description from it.
  scanner(config& settings, std::shared_ptr<activities_manager> activities, std::shared_ptr<desktop> desktop,
          scanner_seams seams = {});
  ~scanner() override;
  scanner(const scanner&) = delete;
  scanner& operator=(const scanner&) = delete;

  void scan() override;

  // Completes the open record for good; called at shutdown, after the scanning thread ended
  // and before the activities in memory are written, so the current activity is kept.
  void finish() override;

  // `final` ends the record; otherwise the part up to now is written and the same activity
  // goes on as a new record.
  void complete_record(bool final);
  void start_record();
  // Whether the foreground process or its window title differs from the open record's.
  bool focus_changed();

 private:
  enum class start_outcome { started, abandoned, start_over };

  start_outcome try_start_record();
  // The process name, or the stand-in for a process whose name cannot be read.
  std::string named_process();
  std::string start_window_title();
  std::string current_window_title();
  // False when the read failed and is to be retried after a wait.
  bool take_extended_info();
  void wait_before_extended_info_retry();
  void update_idle_activity();
  bool focus_moved_since(const std::string& process_id);
  // Returns whether the record had no end time.
  bool end_unended_record_at_last_scan();
  void close_or_continue(bool final);
  void discard_record(const std::string& first_line);
  bool record_open() const { return !record_.process_name.empty(); }

  void store_system_value(std::string system_description::*field, const std::string& value);
  void store_identity(std::string system_description::*field, const std::string& value);
  void set_activity(std::string current_activity::*field, const std::string& value);

  void trace(const char* message) const;
  void trace(const char* prefix, const std::string& value) const;
  bool tracing() const;

  config& config_;
  std::shared_ptr<activities_manager> activities_;
  std::shared_ptr<desktop> desktop_;
  std::unique_ptr<grabber> probe_;
  scanner_seams seams_;
  time_point last_scan_time_ = 0;
  activity_entry record_;
  std::string process_id_;
  std::string window_title_;
  std::string application_name_;
  std::string last_extended_info_;
  int extended_info_retries_ = 0;
  bool needs_new_record_ = true;
  bool display_was_on_ = true;
};

}  // namespace zt
