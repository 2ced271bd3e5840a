/*
 * Gives the test process a new, uniquely named folder under the temporary folder and names it in
 * XDG_DATA_HOME; give_back_data_folder deletes it with all its contents.
 */
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "support/environment_variables.h"
#include "support/own_data_folder.h"

namespace zt::testing {

// A fresh folder of this process, named by XDG_DATA_HOME.
std::string own_data_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zentlow-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the string itself.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  set_environment_variable("XDG_DATA_HOME", pattern);
  return pattern;
}

void give_back_data_folder(const std::string& folder) {
  std::error_code ignored;
  // Errors are ignored, so a missing folder is not a failure.
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace zt::testing
