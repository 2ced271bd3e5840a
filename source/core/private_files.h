#pragma once
// Files and folders that hold the user's keys, activity and log: only the user may read them,
// whatever the process's umask. Each platform supplies these (on Windows the per-user profile's
// access rules already keep them private).

#include <string>
#include <system_error>

namespace zt::platform {

// Creates `directory` and its missing parents, each new one for the user alone, and makes
// `directory` itself the user's alone even when it was there before. `error` says why not.
void create_private_directories(const std::string& directory, std::error_code& error);

// Creates the file at `path` (empty) for the user alone, or takes an existing one back to the
// user alone, so that a stream opened on it next keeps it private; a file renamed over another
// keeps these rights. False, with errno set, when it cannot.
bool prepare_private_file(const std::string& path);

}  // namespace zt::platform
