/*
 * Builds the client's file locations by appending fixed names to folders the platform reports.
 * Some getters only compose strings; others pass the result through created(), which makes the
 * directory and its parents private on every call and throws on failure. Nested getters such as
 * the assets directory therefore create each level on the way down.
 */
#include "core/paths.h"

#include <filesystem>

#include "core/known_folders.h"
#include "core/private_files.h"

namespace zt {
namespace {

// Creates the directory and its parents for the user alone; an existing one is fine, any
// other failure throws the file-system error naming "create_directories".
const std::string& created(const std::string& directory) {
  std::error_code error;
  platform::create_private_directories(directory, error);
  // Throws with the path converted from UTF-8, so the error names the directory correctly even
  // outside the active code page.
  if (error) throw std::filesystem::filesystem_error("create_directories", std::filesystem::u8path(directory), error);
  // Callers return by value, so the reference is copied before their temporary argument ends with
  // the full expression.
  return directory;
}

std::string parent_directory(const std::string& path) {
  // Only '/' is a separator: "/opt/app/zentlowd" gives "/opt/app", and a path with no slash gives
  // an empty string.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string configuration_directory() { return platform::local_app_data_directory() + "/Zentlow.com"; }

std::string activities_directory() { return created(configuration_directory() + "/activities"); }

std::string activities_backup_directory() { return created(configuration_directory() + "/activities_backup"); }

// This path is only composed, never created here; the debug logger creates it before opening the
// log.
std::string log_directory() { return configuration_directory() + "/log"; }

std::string debug_log_path() { return log_directory() + "/debug_log.txt"; }

std::string settings_file_path() { return configuration_directory() + "/zentlowd.json"; }

std::string browser_support_file_path() { return configuration_directory() + "/client_browser_support.json"; }

std::string assistant_cache_directory() { return created(configuration_directory() + "/zev"); }

std::string assistant_assets_directory() { return created(assistant_cache_directory() + "/assets"); }

std::string assistant_page_path() { return assistant_cache_directory() + "/zev.html"; }

std::string program_directory() { return parent_directory(platform::running_program_path()); }

std::string base_config_path() { return program_directory() + "/base_config.json"; }

std::string temporary_directory() { return platform::system_temporary_directory(); }

}  // namespace zt
