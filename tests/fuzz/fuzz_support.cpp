#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ZIRudo/zt_error.h"
#include "config/config.h"

namespace zt::fuzzing {

namespace {

std::string& data_folder() {
  static std::string folder;
  return folder;
}

void remove_data_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(data_folder(), ignored);
}

}  // namespace

void prepare_process() {
  std::string& folder = data_folder();
  folder = (std::filesystem::temp_directory_path() / "zentlow-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) require(false, "no temporary folder for the client's files");
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  std::atexit(remove_data_folder);
  ZIRudo::SetErrorConditionPresenter([](const std::string&) {});
  config::instance().debug_log_level = 0;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz target: broken promise: %s\n", what);
  std::abort();
}

}  // namespace zt::fuzzing
