#pragma once
// What one HTTPS exchange with the service brought back.

#include <map>
#include <string>

namespace zt::network {

struct response {
  std::string body;
  long status_code = 0;
  std::map<std::string, std::string> headers;
};

}  // namespace zt::network
