/*
 * Maps a libcurl result code to the message shown to the user, looking each text up in the string
 * table by its key.
 */
#include "ZIRudo/curl_status.h"

#include "ZIRudo/connectivity_probe.h"
#include "ui/string_table.h"

namespace zt::network {

std::string curl_status_text(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return "CURLE_OK";
    case CURLE_COULDNT_RESOLVE_PROXY:
      return status_text("status_error_proxy_settings");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      // These codes fit both a dead connection and an unreachable service, so the probe decides
      // between them; it blocks the calling thread for up to its ten-second limit.
      return status_text(internet_is_reachable() ? "status_error_unable_to_resolve"
                                                 : "status_error_internet_unavailable");
    case CURLE_COULDNT_CONNECT:
      return status_text("status_error_internet_unavailable");
    case CURLE_OPERATION_TIMEDOUT:
      return status_text("status_error_connection_timeout");
    case CURLE_SSL_CONNECT_ERROR:
      return status_text("status_error_firewall_blocking");
    default:
      // The table text is followed by the numeric code, a closing parenthesis and libcurl's own
      // description of the code.
      return status_text("status_error_unhandled_error") + std::to_string(code) + "): " +
             curl_easy_strerror(code);
  }
}

}  // namespace zt::network
