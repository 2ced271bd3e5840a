#include <filesystem>

#include "core/known_folders.h"
#include "support/own_data_folder.h"

namespace zt::testing {
namespace {

// What the client and the tests make there; the rest of the folder belongs to the system.
void remove_ours(const std::string& folder) {
  std::error_code ignored;
  for (const char* ours : {"/Zentlow.com", "/scratch"}) {
    std::filesystem::remove_all(std::filesystem::u8path(folder + ours), ignored);
  }
}

}  // namespace

// Windows has no variable that moves the user's known folders. The test runner gives each test
// process a Wine prefix of its own at a time, so the process owns the prefix's folder; what an
// earlier test left in it goes first.
std::string own_data_folder() {
  const std::string local = platform::local_app_data_directory();
  remove_ours(local);
  return local;
}

void give_back_data_folder(const std::string& folder) { remove_ours(folder); }

}  // namespace zt::testing
