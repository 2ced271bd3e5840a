#pragma once
// Reads the address from the text of the browser's address-bar control, found depth-first in
// the child windows of the window in front. Only known (application, window class) pairs are
// read. A blocked address is replaced by the blocking page's and Enter is sent.

#include "capture/browser_access.h"
#include "capture/extended_info_grabber.h"

namespace zt {

class url_blocking;

class address_bar_url_grabber final : public extended_info_grabber {
 public:
  static constexpr int sibling_limit = 500;
  static constexpr long text_length_limit = 512;  // texts this long or longer are not read

  address_bar_url_grabber(config& settings, std::string application_name, std::string browser_key, std::string path_id,
                          window_tree& windows, url_blocking& blocking);
  ~address_bar_url_grabber() override;

  std::string get_extended_info() override;

  // Whether the window class is the address bar of the application.
  static bool is_address_bar(const std::string& application_name, const std::string& class_name);

 private:
  // Both: true when the search ends (an address bar was read).
  bool search_below(window_handle window);
  bool read_address_bar(window_handle window);

  window_tree& windows_;
  url_blocking& blocking_;
  std::string url_;
};

}  // namespace zt
