#pragma once
// What the web-address grabbers ask the focus session about an address: whether it is to be
// blocked and where to send the browser instead, and how long the session still runs.

#include <cstdint>
#include <string>

namespace zt {

class url_blocking {
 public:
  virtual ~url_blocking() = default;

  // True when `url` is blocked now; `redirect_url` then holds the blocking page's address.
  virtual bool shouldBlockURL(const std::string& url, std::string& redirect_url) = 0;

  // Whole seconds until the session ends; 0 without an end, negative after it.
  virtual std::int64_t secondsLeft() = 0;
};

}  // namespace zt
