#include "unit/capture/scanner_fixture.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/paths.h"

namespace zt::testing {
namespace {

// The text of an activity file; zlib reads the uncompressed ".ztc" form as it is.
std::string activity_file_text(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::string text;
  char chunk[16384];
  int read = 0;
  while ((read = gzread(file, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(read));
  gzclose(file);
  if (read < 0) throw std::runtime_error("cannot read " + path);
  return text;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  if (from != text.size()) throw std::runtime_error("an activity file ends inside a line");
  return lines;
}

}  // namespace

time_point test_start() { return local_time_point(2024, 1, 31, 14, 0, 0); }

std::string at_second(int second) { return time_to_api_string(test_start() + seconds(second)); }

std::string record_line(const std::string& application, const std::string& title, int from, int to,
                        const std::string& version, const std::string& extended_info) {
  return application + "," + version + ",," + title + "," + extended_info + "," + at_second(from) + "," +
         at_second(to) + ",,,,,";
}

simulated_window app_window(std::int64_t pid, const std::string& process, const std::string& title) {
  simulated_window window;
  window.pid = pid;
  window.process = process;
  window.path = "/opt/" + process;
  window.title = title;
  return window;
}

scanner_test::scanner_test() {
  settings_.account_key = std::string("account");
  settings_.data_key = std::string("data");
  // The defaults pause until a second before they were set, on the real clock: years ahead of
  // the test's.
  settings_.paused_until = test_start() - seconds(1);
}

void scanner_test::make_scanner(scanner_seams seams) {
  scanner_ = std::make_unique<scanner>(settings_, activities_, desktop_, std::move(seams));
}

void scanner_test::scan() { scanner_->scan(); }

void scanner_test::scan_until(int until) {
  while (second() < until) {
    clock_.advance(seconds(1));
    scan();
  }
}

int scanner_test::second() const { return static_cast<int>(whole_seconds(clock_.system_now() - test_start())); }

std::vector<std::string> scanner_test::recorded_lines() {
  for (std::string& line : flushed_lines(*activities_)) recorded_.push_back(std::move(line));
  return recorded_;
}

std::vector<std::string> flushed_lines(activities_manager& activities) {
  activities.write_current_log_to_disk();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(activities_directory())) files.push_back(entry.path());
  // Several files appear when a full log was written meanwhile; their names are random, so
  // they are read in the order they were written.
  std::sort(files.begin(), files.end(), [](const auto& first, const auto& second) {
    return std::filesystem::last_write_time(first) < std::filesystem::last_write_time(second);
  });
  std::vector<std::string> lines;
  for (const auto& file : files) {
    for (std::string& line : split_lines(activity_file_text(file.string()))) lines.push_back(std::move(line));
    std::filesystem::remove(file);
  }
  return lines;
}

scanner_at_work::scanner_at_work() {
  desktop_->show(app_window(100, "code.exe", "main.cpp"));
  make_scanner();
  scan();
}

std::string scanner_at_work::work(int from, int to) { return record_line("code", "main.cpp", from, to); }

}  // namespace zt::testing
