#pragma once
// The grabber of the "websocket" path kind: hands the scanner the address that a browser
// extension reported last, and broadcasts the block command when the session blocks it (the
// extension carries the block out). Holds one usage of the extension server.

#include "capture/extended_info_grabber.h"

namespace zt {

class extension_server;
class url_blocking;

class common_extended_info_grabber_url_websocket final : public extended_info_grabber {
 public:
  // Starts the server if it does not run.
  common_extended_info_grabber_url_websocket(config& settings, std::string application_name, std::string browser_key,
                                             std::string path_id, extension_server& server, url_blocking& blocking);
  // Gives back the usage taken at construction, if the start succeeded.
  ~common_extended_info_grabber_url_websocket() override;

  std::string get_extended_info() override;

 private:
  extension_server& server_;
  url_blocking& blocking_;
  bool server_started_;
};

}  // namespace zt
