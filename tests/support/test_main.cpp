// Each test process gets its own empty data folder, so the settings file, the debug log and
// the activity files of one test never meet those of another.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/environment_variables.h"
#include "support/test_environment.h"

int main(int argc, char** argv) {
  zt::testing::isolate_data_folder();
  // Tests reach nothing beyond this machine: the client's internet check goes to a closed
  // loopback port unless a test says otherwise.
  if (std::getenv("ZENTLOW_PROBE_URL") == nullptr) {
    zt::testing::set_environment_variable("ZENTLOW_PROBE_URL", "http://127.0.0.1:9/");
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
