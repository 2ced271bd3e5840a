/*
 * Downloads service files to disk through download_expecting, which checks the status of the
 * finished transfer. The Assistant page request also carries the data key as a bearer header.
 */
#include "ZIRudo/network_api_downloads.h"

#include "ZIRudo/network_api_common.h"
#include "core/debug_log.h"

namespace ZIRudo::Network::API {

// `path` is relative to the web host, like the other requests here.
void download_file(const std::string& path, const std::string& output_file) {
  zt::write_debug_log("[API:download_file]", zt::log_level::network);
  zt::network::request request(path, web_host(), stored_account_key());
  download_expecting(request, output_file, 200);
}

void cache_zev_assistant_html(const std::string& data_key, const std::string& output_file) {
  zt::write_debug_log("[API::cache_zev_assistant_html]", zt::log_level::network);
  zt::network::request request("/ts_client", web_host(), stored_account_key());
  add_bearer_header(request, data_key);
  download_expecting(request, output_file, 200);
}

}  // namespace ZIRudo::Network::API
