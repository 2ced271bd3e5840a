#include <filesystem>

#include "core/private_files.h"

namespace zt::platform {

// The files live in the user's profile, whose access rules admit only the user.
void create_private_directories(const std::string& directory, std::error_code& error) {
  std::filesystem::create_directories(std::filesystem::u8path(directory), error);
}

bool prepare_private_file(const std::string&) { return true; }

}  // namespace zt::platform
