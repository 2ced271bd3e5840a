#pragma once
// Collects completed records' CSV lines in memory and writes them in batches to activity
// files, which the pusher uploads; prunes the backups of uploaded files.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "capture/activity_write_failures.h"
#include "config/config.h"
#include "core/descriptor_reserve.h"
#include "core/time_utils.h"

namespace zt {

// A file's last-write time on the client's clock; backups are aged by it.
time_point file_time_to_time_point(std::filesystem::file_time_type written);

class activities_manager {
 public:
  // A full log is written to a file at once, without waiting for the pusher.
  static constexpr std::size_t full_log_lines = 10000;
  // While writing fails, at most this many lines wait in memory; the oldest go first.
  static constexpr std::size_t kept_lines_limit = 10 * full_log_lines;

  // Failures to write show in `settings`' status. Removes the unfinished file a process killed
  // while writing left behind.
  explicit activities_manager(config& settings = config::instance());

  // Appends a line; writes the log to a file when it is full.
  void log(const std::string& line);

  // Writes every line in memory to one new activity file; returns whether it did. When
  // writing fails the lines go back to the front of the log, in order, for the next attempt,
  // and the failure is reported (activity_write_failures), not thrown.
  bool write_current_log_to_disk();

  // Writes one activity file (gzip-compressed ".ztg", or ".ztc" as it is); returns its path.
  // Throws std::filesystem::filesystem_error naming the path and the system's error.
  std::string write_csv_string_to_zt_activities_file(const std::string& text);

  // Deletes backups older than seven days, at most once an hour.
  void prune_backups();

  // The number of lines in memory.
  std::size_t pending_lines() const;

 private:
  void keep_for_next_attempt(std::vector<std::string> lines, const std::string& reason);

  // One flush at a time: lines of a failed write go back in front of the log in their order.
  std::mutex write_mutex_;
  activity_write_failures failures_;  // guarded by write_mutex_
  platform::descriptor_reserve descriptor_reserve_;
  mutable std::mutex mutex_;
  std::vector<std::string> current_log_;
  std::size_t automatic_flush_at_ = full_log_lines;
  time_point last_prune_time_ = 0;
};

}  // namespace zt
