#pragma once
// Where the client keeps its files. Paths are UTF-8 with forward slashes.

#include <string>

namespace zt {

std::string configuration_directory();
std::string activities_directory();         // created with its parents on every call
std::string activities_backup_directory();  // created with its parents on every call
std::string log_directory();
std::string debug_log_path();
std::string settings_file_path();
std::string browser_support_file_path();
std::string assistant_cache_directory();    // created with its parents on every call
std::string assistant_assets_directory();   // created with its parents on every call
std::string assistant_page_path();          // creates the cache directory only
std::string program_directory();
std::string base_config_path();
std::string temporary_directory();          // with a trailing slash

}  // namespace zt
