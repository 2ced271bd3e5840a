#pragma once
// Files fetched from the service's web host straight to disk.

#include <string>

namespace ZIRudo::Network::API {

// GET of `path` (an installer, for example) into `output_file`.
void download_file(const std::string& path, const std::string& output_file);
// The Assistant web application's page for this account into `output_file`.
void cache_zev_assistant_html(const std::string& data_key, const std::string& output_file);

}  // namespace ZIRudo::Network::API
