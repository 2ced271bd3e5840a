/*
 * Sets up each fuzzing process once, from libFuzzer's initialization hook: a fresh temporary
 * folder becomes the data home and is removed at exit, error-condition reports are dropped and the
 * debug log level is zeroed, while require aborts on a broken promise.
 */
#include "fuzz/fuzz_support.h"


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ZIRudo/zt_error.h"
#include "config/config.h"

namespace zt::fuzzing {

namespace {

std::string& folder_of_run() {
  static std::string folder;
  return folder;
}

void remove_data_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_of_run(), ignored);
}

void prepare_process() {
  std::string& folder = folder_of_run();
  folder = (std::filesystem::temp_directory_path() / "zentlow-fuzz-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so folder holds the created path from here on.
  if (mkdtemp(folder.data()) == nullptr) require(false, "no temporary folder for the client's files");
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  std::atexit(remove_data_folder);
  ZIRudo::SetErrorConditionPresenter([](const std::string&) {});
  config::instance().debug_log_level = 0;
}

}  // namespace

const std::string& data_folder() { return folder_of_run(); }

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz target: broken promise: %s\n", what);
  std::abort();
}

}  // namespace zt::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zt::fuzzing::prepare_process();
  return 0;
}
