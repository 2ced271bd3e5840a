#pragma once
// Which directory a path names, by its volume and file index, whatever the spelling.

#include <optional>
#include <string>

#include "lifecycle/install_scope.h"

namespace zt {

// Nothing when `directory` (UTF-8) cannot be opened.
std::optional<directory_identity> windows_directory_identity(const std::string& directory);

}  // namespace zt
