#include "unit/capture/activity_files.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "config/config.h"
#include "core/debug_log.h"
#include "core/paths.h"
#include "support/test_environment.h"

namespace zt::testing {
namespace {

namespace fs = std::filesystem;

std::string gunzip(const std::string& bytes) {
  z_stream stream{};
  constexpr int gzip_window_bits = 31;
  if (inflateInit2(&stream, gzip_window_bits) != Z_OK) throw std::runtime_error("inflateInit2 failed");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string text;
  int result = Z_OK;
  while (result == Z_OK) {
    char chunk[16384];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(chunk, sizeof chunk - stream.avail_out);
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("not one whole gzip member");
  return text;
}

}  // namespace

std::string numbered_line(const std::string& source, int number) {
  return source + ",1.0,,Window " + std::to_string(number) + ",,2024-01-31 14:25:01,2024-01-31 14:27:30,,,,,\r\n";
}

std::vector<std::string> activity_files() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(activities_directory())) paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string activity_file_text(const std::string& path) {
  const std::string bytes = read_file(path);
  return fs::path(path).extension() == ".ztg" ? gunzip(bytes) : bytes;
}

std::string single_file_text() {
  const std::vector<std::string> files = activity_files();
  if (files.size() != 1) throw std::runtime_error(std::to_string(files.size()) + " activity files, not one");
  return activity_file_text(files.front());
}

blocked_activities_folder::blocked_activities_folder() : path_(configuration_directory() + "/activities") {
  fs::remove_all(path_);
  write_file(path_, "not a folder");
}

blocked_activities_folder::~blocked_activities_folder() { fs::remove(path_); }

}  // namespace zt::testing

namespace zt {

void ActivitiesManager::SetUp() {
  config::instance().debug_log_level = 0xffff;  // the manager's lines are at levels 128 and 256
  reset_debug_log();
}

void ActivitiesManager::TearDown() { config::instance().debug_log_level = 2; }

}  // namespace zt
