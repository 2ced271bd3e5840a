#pragma once
// Asks the browser's DDE server (service: the application name) for the address of its
// window and strips the reply down to the address.

#include "capture/browser_access.h"
#include "capture/extended_info_grabber.h"

namespace zt {

class dde_url_grabber final : public extended_info_grabber {
 public:
  static constexpr const char* topic = "WWW_GetWindowInfo";
  static constexpr const char* item = "sURL";
  static constexpr int timeout_ms = 5000;
  static constexpr std::size_t reply_limit = 255;

  dde_url_grabber(config& settings, std::string application_name, std::string browser_key, std::string path_id,
                  dde_client& dde);
  ~dde_url_grabber() override;

  std::string get_extended_info() override;

  // The address in a reply (its bytes before the first NUL, at most reply_limit of them): the
  // leading quoted field without its quotes, or, unquoted, the text before the first comma.
  static std::string address_from_reply(const std::string& reply);

 private:
  dde_client& dde_;
};

}  // namespace zt
