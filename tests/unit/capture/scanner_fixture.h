#pragma once
// Runs a scanner on a simulated desktop under a manual clock, so that hours of activity pass
// in milliseconds, and reads back the activity lines it produced.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/activities_manager.h"
#include "capture/scanner.h"
#include "config/config.h"
#include "simulated/simulated_desktop.h"
#include "support/manual_clock.h"

namespace zt::testing {

// 2024-01-31 14:00:00 local time: second 0 of every scanner test.
time_point test_start();

// The CSV time of `second` seconds after test_start().
std::string at_second(int second);

// The line of a record as the activity file holds it, without "\r\n".
std::string record_line(const std::string& application, const std::string& title, int from, int to,
                        const std::string& version = unknown_version, const std::string& extended_info = "");

// Writes the lines in memory to disk and reads back (and removes) every activity file.
std::vector<std::string> flushed_lines(activities_manager& activities);

simulated_window app_window(std::int64_t pid, const std::string& process, const std::string& title);

// Answers what the test sets, and notes what it was asked.
struct scripted_extended_info final : extended_info_source {
  std::string extended_info(const std::string& process_id, const std::string& application_name) override {
    asked.push_back(process_id + ":" + application_name);
    return answers.size() > 1 ? take_first() : answers.front();
  }
  std::string take_first() {
    std::string first = answers.front();
    answers.erase(answers.begin());
    return first;
  }
  // Answered in turn; the last one stays.
  std::vector<std::string> answers{""};
  std::vector<std::string> asked;
};

class scanner_test : public ::testing::Test {
 protected:
  scanner_test();

  // Builds the scanner (after the test has set up the desktop and the settings).
  void make_scanner(scanner_seams seams = {});

  // Scans now (the scan of the current second).
  void scan();
  // Moves on one second at a time and scans, up to `second` seconds after the start.
  void scan_until(int second);
  // Seconds since the start on the manual clock.
  int second() const;

  // Every line the scanner has completed so far (written to disk and read back), in order.
  std::vector<std::string> recorded_lines();

  config& settings_ = config::instance();
  manual_clock clock_{test_start()};
  scoped_clock installed_clock_{clock_};
  std::shared_ptr<simulated_desktop> desktop_ = std::make_shared<simulated_desktop>();
  std::shared_ptr<activities_manager> activities_ = std::make_shared<activities_manager>();
  std::unique_ptr<scanner> scanner_;

 private:
  std::vector<std::string> recorded_;
};

// A scanner that has recorded code.exe with main.cpp in front since second 0.
class scanner_at_work : public scanner_test {
 protected:
  scanner_at_work();

  // The line of the work record from `from` to `to`.
  static std::string work(int from, int to);
};

}  // namespace zt::testing
