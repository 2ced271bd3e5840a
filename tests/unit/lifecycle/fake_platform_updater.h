#pragma once
// A platform whose installation records, directories, elevation and process starts are set
// by the test; it records the command lines it was asked to start.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lifecycle/platform_updater.h"

namespace zt::testing {

inline install_record recorded_app_path(std::string path) {
  return {install_record::state::present, std::move(path)};
}

inline install_record unreadable_record() { return {install_record::state::unreadable, {}}; }

struct fake_platform_updater final : platform_updater {
  bool installers_run = true;
  bool can_elevate = true;
  std::map<registry_place, install_record> records;  // a place not listed has no record
  std::map<std::string, directory_identity> directories;  // a path not listed cannot be opened
  process_start start_answer{true, 0};
  std::vector<std::string> started;

  bool runs_service_installers() override { return installers_run; }
  install_record read_install_record(registry_place place) override {
    const auto found = records.find(place);
    return found == records.end() ? install_record{} : found->second;
  }
  std::optional<directory_identity> identity_of(const std::string& directory) override {
    const auto found = directories.find(directory);
    if (found == directories.end()) return std::nullopt;
    return found->second;
  }
  bool user_can_elevate() override { return can_elevate; }
  process_start start_process(const std::string& command_line) override {
    started.push_back(command_line);
    return start_answer;
  }
};

}  // namespace zt::testing
